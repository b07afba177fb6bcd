#pragma once

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

#include "desktop/main_window_design.h"

class QComboBox;
class QMenu;
class QPushButton;

// The row of profiles at the top of the window: the selector, which shows the profile in use, and New..., Rename...,
// Delete, Export... and Import.... It asks for names and files and says what the user asked for; the window does it.
class ProfileBar : public QWidget {
    Q_OBJECT

public:
    explicit ProfileBar(QWidget* parent);

    QComboBox* Selector() const { return selector_; }
    QPushButton* Button(design::ProfileButton button) const { return buttons_[static_cast<std::size_t>(button)]; }
    // The entries of Delete: one for each profile, the one in use disabled, since the store refuses to remove it.
    QMenu* DeleteMenu() const { return deleteMenu_; }

    void Show(const QStringList& names, const QString& inUse);

signals:
    void useRequested(const QString& name);
    void createRequested(const QString& name);
    void renameRequested(const QString& from, const QString& to);
    void removeRequested(const QString& name);
    void exportRequested(const QString& name, const QString& file);
    void importRequested(const QString& file);

private:
    void AskName(const QString& label, const QString& start, std::function<void(const QString&)> then);
    void AskFile(bool save, std::function<void(const QString&)> then);

    QComboBox* selector_ = nullptr;
    std::array<QPushButton*, design::kProfileButtons.size()> buttons_{};
    QMenu* deleteMenu_ = nullptr;
    QString inUse_;
};
