/*
 * Turns clicks in the profile row into request signals and changes no profile itself. A request
 * that needs a name or a file first passes through AskName or AskFile, whose dialog calls back
 * only once the user accepts. The row changes when the owner calls Show with the resulting names
 * and the profile in use; Show also sets inUse_, which the click handlers read, and decides which
 * buttons are enabled.
 */
#include "desktop/profile_bar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "core/profile_name.h"
#include "desktop/menu_entry.h"
#include "desktop/profile_name_dialog.h"

namespace {

// The enum's value is the index into kProfileButtons, so both must keep the same order.
QString ProfileCaption(design::ProfileButton button) {
    return QCoreApplication::translate(design::kProfileContext,
                                       design::kProfileButtons[static_cast<std::size_t>(button)].caption);
}

}  // namespace

ProfileBar::ProfileBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("Profil"), this);
    label->setObjectName(QStringLiteral("ProfileLabel"));
    selector_ = new QComboBox(this);
    selector_->setObjectName(QString::fromLatin1(design::kProfileSelector));
    selector_->setAccessibleName(label->text());
    selector_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Until the first save there is no profile, and the row's buttons wait for one: the placeholder says which
    // profile the first change makes.
    selector_->setPlaceholderText(
        tr("%1 (wird mit der ersten Änderung gespeichert)")
            .arg(QString::fromUtf8(core::kDefaultProfileName.data(),
                                   static_cast<qsizetype>(core::kDefaultProfileName.size()))));
    label->setBuddy(selector_);
    row->addWidget(label);
    row->addWidget(selector_, 1);
    // activated comes only from the user's choice, not from Show. Choosing the profile already in
    // use asks for nothing.
    connect(selector_, &QComboBox::activated, this, [this](int index) {
        const QString name = selector_->itemText(index);
        if (name != inUse_) emit useRequested(name);
    });
    for (std::size_t index = 0; index < buttons_.size(); ++index) {
        const auto which = static_cast<design::ProfileButton>(index);
        buttons_[index] = new QPushButton(ProfileCaption(which), this);
        buttons_[index]->setObjectName(QString::fromLatin1(design::kProfileButtons[index].name));
        buttons_[index]->setAccessibleName(buttons_[index]->text());
        row->addWidget(buttons_[index]);
    }
    using design::ProfileButton;
    connect(Button(ProfileButton::New), &QPushButton::clicked, this, [this] {
        AskName(tr("Name des neuen Profils:"), {}, [this](const QString& name) { emit createRequested(name); });
    });
    connect(Button(ProfileButton::Rename), &QPushButton::clicked, this, [this] {
        // Copied at the click: Show may change inUse_ while the dialog is open, and the rename
        // must still apply to the profile its label names.
        const QString from = inUse_;
        AskName(tr("Neuer Name für „%1“:").arg(from), from,
                [this, from](const QString& to) { emit renameRequested(from, to); });
    });
    deleteMenu_ = new QMenu(this);
    deleteMenu_->setObjectName(QStringLiteral("DeleteProfileMenu"));
    Button(ProfileButton::Delete)->setMenu(deleteMenu_);
    connect(Button(ProfileButton::Export), &QPushButton::clicked, this, [this] {
        // Held for the same reason as in the rename: the export takes the profile that was in use
        // at the click.
        const QString name = inUse_;
        AskFile(true, [this, name](const QString& file) { emit exportRequested(name, file); });
    });
    connect(Button(ProfileButton::Import), &QPushButton::clicked, this,
            [this] { AskFile(false, [this](const QString& file) { emit importRequested(file); }); });
    // With no names yet, this disables Rename, Delete and Export; New and Import stay enabled,
    // since they need no existing profile.
    Show({}, {});
}

void ProfileBar::Show(const QStringList& names, const QString& inUse) {
    inUse_ = inUse;
    {
        // Refilling passes through intermediate selections, which must not reach listeners as
        // changes of the profile.
        const QSignalBlocker quiet(selector_);
        selector_->clear();
        selector_->addItems(names);
        // A name not in the list gives -1, which selects nothing and lets the placeholder show.
        selector_->setCurrentIndex(static_cast<int>(names.indexOf(inUse)));
    }
    // Clearing deletes the old actions, which the menu owns, and their connections with them.
    deleteMenu_->clear();
    for (const QString& name : names) {
        QAction* entry =
            deleteMenu_->addAction(MenuEntryText(name), this, [this, name] { emit removeRequested(name); });
        entry->setEnabled(name != inUse);
    }
    const bool chosen = names.contains(inUse);
    Button(design::ProfileButton::Rename)->setEnabled(chosen);
    Button(design::ProfileButton::Export)->setEnabled(chosen);
    // The profile in use cannot be removed, so with a single one in use the menu would have no
    // enabled entry; from two on there is one to choose.
    Button(design::ProfileButton::Delete)->setEnabled(names.size() > 1);
}

// The dialogs open without blocking, as the setup does: the adapter's reports and the file watch go on meanwhile.
void ProfileBar::AskName(const QString& label, const QString& start, std::function<void(const QString&)> then) {
    auto* dialog = new ProfileNameDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Profil"));
    dialog->setLabelText(label);
    dialog->setTextValue(start);
    // The name arrives only on acceptance, and ProfileNameDialog refuses acceptance until the name
    // is valid, so the callback needs no check of its own. Cancelling calls nothing.
    connect(dialog, &QInputDialog::textValueSelected, this, std::move(then));
    dialog->open();
}

void ProfileBar::AskFile(bool save, std::function<void(const QString&)> then) {
    auto* dialog = new QFileDialog(this, save ? tr("Profil exportieren") : tr("Profil importieren"));
    dialog->setObjectName(QStringLiteral("ProfileFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An export may name a file that does not exist yet; an import must pick one that does.
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this, std::move(then));
    dialog->open();
}
