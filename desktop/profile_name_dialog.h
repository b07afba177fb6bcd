#pragma once

#include <QInputDialog>

class QLabel;

// Asks for a profile's name. A name that cannot name a profile is refused before the dialog closes, with the reason
// beside the field; the reason goes once the name is fixed.
class ProfileNameDialog : public QInputDialog {
    Q_OBJECT

public:
    explicit ProfileNameDialog(QWidget* parent);

    QLabel* Problem() const { return problem_; }
    void done(int result) override;

private:
    // Whether the name typed can name a profile; when not, the reason shows.
    bool Check();

    QLabel* problem_ = nullptr;
};
