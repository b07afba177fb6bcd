/*
 * Puts a check between the OK button and the closing of a text input dialog. done stops an
 * acceptance while Check finds a fault, and Check shows the reason in a label placed into
 * QInputDialog's own layout. From then on each edit checks again until the name is sound and the
 * label hides.
 */
#include "desktop/profile_name_dialog.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/profile_name.h"

namespace {

QString ProblemLine(const core::ProfileNameCheck& check) {
    using Fault = core::ProfileNameCheck::Fault;
    switch (check.fault) {
        case Fault::None:
            return {};
        case Fault::Empty:
            return ProfileNameDialog::tr("Der Name darf nicht leer sein.");
        case Fault::BlankAtEnd:
            return ProfileNameDialog::tr("Der Name darf nicht mit einem Leerzeichen beginnen oder enden.");
        case Fault::NotText:
            return ProfileNameDialog::tr("Der Name darf nur druckbare Zeichen enthalten.");
        case Fault::TooLong:
            return ProfileNameDialog::tr("Höchstens %1 Zeichen, nicht %2.")
                .arg(core::kProfileNameMaxCharacters)
                .arg(check.characters);
    }
    return {};
}

}  // namespace

ProfileNameDialog::ProfileNameDialog(QWidget* parent) : QInputDialog(parent) {
    setObjectName(QStringLiteral("ProfileNameDialog"));
    setInputMode(QInputDialog::TextInput);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("NameProblem"));
    problem_->setWordWrap(true);
    problem_->hide();
    // Under the field, above the buttons: QInputDialog lays out its label, its field and its buttons in one column,
    // made on first need.
    ensurePolished();
    // Called for its side effect: it makes the layout, without which layout() would be null and
    // the label would get no place.
    sizeHint();
    // The buttons are the column's last item, so count - 1 inserts just before them: at 2 when
    // there are three items.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) column->insertWidget(column->count() - 1, problem_);
    connect(this, &QInputDialog::textValueChanged, this, [this] {
        // Only a reason already showing is updated, so a name still being typed for the first time
        // is not faulted.
        if (problem_->isVisible()) Check();
    });
}

bool ProfileNameDialog::Check() {
    const QString line = ProblemLine(core::CheckProfileName(textValue().toStdString()));
    problem_->setText(line);
    problem_->setVisible(!line.isEmpty());
    // Tall enough for the reason's lines, which wrap within the dialog's width.
    adjustSize();
    return line.isEmpty();
}

void ProfileNameDialog::done(int result) {
    // Returning here keeps the dialog open and textValueSelected unsent. Cancelling passes without
    // a check.
    if (result == QDialog::Accepted && !Check()) return;
    QInputDialog::done(result);
}
