// The profiles in the window: the selector and its buttons send and save through the store that the command uses, the
// window follows a switch made by another program, a damaged profile file is named once and skipped, and the profile in
// use is not removed.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <filesystem>

#include "core/saved_config.h"
#include "desktop/main_window.h"
#include "desktop/profile_bar.h"
#include "linux/config_file.h"
#include "linux/profile_path.h"
#include "linux/profile_store.h"
#include "test_classes.h"
#include "window_driver.h"

namespace {

using design::ProfileButton;

QStringList Entries(const QComboBox& selector) {
    QStringList entries;
    for (int index = 0; index < selector.count(); ++index) entries << selector.itemText(index);
    return entries;
}

// The dialog a button opened, once it is there.
template <typename Dialog>
Dialog* Opened(const MainWindow& window, const char* name) {
    Dialog* dialog = nullptr;
    // One closed a moment ago may not be deleted yet.
    const auto open = [&] {
        for (Dialog* found : window.findChildren<Dialog*>(QString::fromLatin1(name))) {
            if (found->isVisible()) dialog = found;
        }
        return dialog != nullptr;
    };
    return QTest::qWaitFor(open) ? dialog : nullptr;
}

QInputDialog* NameDialog(const MainWindow& window) { return Opened<QInputDialog>(window, "ProfileNameDialog"); }

// Accepted as the user accepts it, through QDialog's slot.
QDialog* FileDialog(const MainWindow& window, const QString& file) {
    auto* dialog = Opened<QFileDialog>(window, "ProfileFileDialog");
    if (dialog) dialog->selectFile(file);
    return dialog;
}

QAction* DeleteEntry(const MainWindow& window, const QString& name) {
    for (QAction* entry : window.Profiles()->DeleteMenu()->actions()) {
        if (entry->iconText() == name) return entry;
    }
    return nullptr;
}

}  // namespace

class ProfilesTest : public QObject {
    Q_OBJECT

private slots:
    // A step down the selector takes Quad: it is sent at once, is the one in use, and a tick goes into it alone.
    void TheSelectorSendsTheProfileAndATickGoesIntoIt() {
        const ScratchConfigHome home;
        SaveTwoProfiles(home);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QCOMPARE(Written(bed, 0, 2), std::string("00 01 0C"));
        QComboBox* selector = window.Profiles()->Selector();
        QCOMPARE(Entries(*selector), (QStringList{"Default", "Quad"}));
        QCOMPARE(selector->currentText(), QStringLiteral("Default"));

        selector->setFocus();
        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(Written(bed, 0, 1), std::string("00 02 09"));
        QCOMPARE(selector->currentText(), QStringLiteral("Quad"));
        QVERIFY(window.OptionBox(1)->isChecked() && !window.OptionBox(0)->isChecked());
        QCOMPARE(window.ChannelSpinBox()->value(), 9);
        QCOMPARE(tarvik::LoadConfig(home.ConfigFile()).config.profile, std::string("Quad"));

        Tick(window.OptionBox(2));
        QCOMPARE(Written(bed, 0, 1), std::string("00 06 09"));
        QTRY_VERIFY(ProfileOptions(home, "Quad").options[2]);
        core::AdapterOptions standard;
        standard.options[0] = true;
        QCOMPARE(ProfileOptions(home, "Default"), standard);
    }

    // The command's `profile use` writes the main file through the store; the watch on the folders shows it.
    void ASwitchByAnotherProgramShowsWithinASecond() {
        const ScratchConfigHome home;
        SaveTwoProfiles(home);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QCOMPARE(Written(bed, 0, 2), std::string("00 01 0C"));
        QSignalSpy changes(&window, &MainWindow::profilesChanged);

        QVERIFY(!tarvik::UseProfile(home.ConfigFile(), "Quad").error);
        QTRY_VERIFY_WITH_TIMEOUT(window.Profiles()->Selector()->currentText() == QStringLiteral("Quad") &&
                                     window.OptionBox(1)->isChecked() && window.ChannelSpinBox()->value() == 9,
                                 1000);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.last().at(1).toString(), QStringLiteral("Quad"));
        QCOMPARE(Written(bed, 0, 1), std::string());  // whoever switched sent it

        // A profile saved by the command into the folder alone is listed too.
        QVERIFY(!tarvik::SaveProfile(home.ConfigFile(), "Liftoff / Quad", {}).error);
        QTRY_VERIFY_WITH_TIMEOUT(Entries(*window.Profiles()->Selector()).contains(QStringLiteral("Liftoff / Quad")),
                                 1000);
    }

    // A tick not saved yet when the command takes another profile into use belongs to the profile it was made in; the
    // one taken keeps its options, and the window shows them as the adapter has them.
    void AChangeNotSavedWhenTheCommandSwitchesStaysInItsProfile() {
        const ScratchConfigHome home;
        SaveTwoProfiles(home);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QCOMPARE(Written(bed, 0, 2), std::string("00 01 0C"));

        Tick(window.OptionBox(2));
        QCOMPARE(Written(bed, 0, 1), std::string("00 05 0C"));
        QVERIFY(!tarvik::UseProfile(home.ConfigFile(), "Quad").error);  // within the half second before the save
        QTRY_VERIFY_WITH_TIMEOUT(window.Profiles()->Selector()->currentText() == QStringLiteral("Quad"), 1000);
        QTest::qWait(700);

        core::AdapterOptions quad;
        quad.options[1] = true;
        quad.firstButtonChannel = 9;
        QCOMPARE(ProfileOptions(home, "Quad"), quad);
        QCOMPARE(tarvik::LoadConfig(home.ConfigFile()).config.options, quad);
        QCOMPARE(window.Options(), quad);
        core::AdapterOptions standard;
        standard.options[0] = standard.options[2] = true;
        QCOMPARE(ProfileOptions(home, "Default"), standard);
    }

    void ADamagedProfileIsNamedOnceAndSkipped() {
        const ScratchConfigHome home;
        SaveTwoProfiles(home);
        const std::string damaged = tarvik::ProfilesFolder(home.ConfigFile()) + "/Broken";
        WriteFile(damaged, "# tarvik-rc configuration\ninvert = up\n");
        Testbed bed;
        MainWindow window;
        QCOMPARE(Entries(*window.Profiles()->Selector()), (QStringList{"Default", "Quad"}));
        QVERIFY2(window.StatusLine()->text().contains(QString::fromStdString(damaged)),
                 qPrintable(window.StatusLine()->text()));

        // The next changes to the folder read it again, and say nothing more of it.
        window.ShowStatus(QStringLiteral("-"));
        QSignalSpy changes(&window, &MainWindow::profilesChanged);
        QVERIFY(!tarvik::SaveProfile(home.ConfigFile(), "Plane", {}).error);
        QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 1, 1000);
        QVERIFY(!tarvik::UseProfile(home.ConfigFile(), "Plane").error);
        QTRY_COMPARE_WITH_TIMEOUT(changes.count(), 2, 1000);
        QCOMPARE(window.StatusLine()->text(), QStringLiteral("-"));
        QCOMPARE(Entries(*window.Profiles()->Selector()), (QStringList{"Default", "Plane", "Quad"}));
    }

    // Delete offers the profile in use disabled; one the command has just taken into use is refused by the store.
    void TheProfileInUseIsNotRemoved() {
        const ScratchConfigHome home;
        SaveTwoProfiles(home);
        Testbed bed;
        MainWindow window;
        QVERIFY(!DeleteEntry(window, QStringLiteral("Default"))->isEnabled());
        QAction* quad = DeleteEntry(window, QStringLiteral("Quad"));
        QVERIFY(quad->isEnabled());

        QVERIFY(!tarvik::UseProfile(home.ConfigFile(), "Quad").error);
        quad->trigger();  // before the window has seen the switch
        QCOMPARE(window.StatusLine()->text(),
                 QStringLiteral("The profile \u201cQuad\u201d is in use and stays; choose another one first"));
        QVERIFY(tarvik::LoadProfiles(home.ConfigFile()).Find("Quad"));

        QTRY_VERIFY(DeleteEntry(window, QStringLiteral("Default"))->isEnabled());
        DeleteEntry(window, QStringLiteral("Default"))->trigger();
        QVERIFY(!tarvik::LoadProfiles(home.ConfigFile()).Find("Default"));
        QCOMPARE(Entries(*window.Profiles()->Selector()), (QStringList{"Quad"}));
        QVERIFY(!window.Profiles()->Button(ProfileButton::Delete)->isEnabled());
    }

    // A name with '&' shows as it is in the Delete menu, where a bare '&' would mark a shortcut and vanish.
    void ANameWithAnAmpersandIsShownAsItIs() {
        const ScratchConfigHome home;
        SaveTwoProfiles(home);
        QVERIFY(!tarvik::SaveProfile(home.ConfigFile(), "R&D", {}).error);
        Testbed bed;
        MainWindow window;
        QAction* entry = DeleteEntry(window, QStringLiteral("R&D"));
        QVERIFY(entry);
        entry->trigger();
        QVERIFY(!tarvik::LoadProfiles(home.ConfigFile()).Find("R&D"));
    }

    // Before anything is saved there is no profile to rename, delete or export: the selector names the one the
    // first save makes, and that save lists it in use.
    void BeforeTheFirstSaveOnlyNewAndImportAreOffered() {
        const ScratchConfigHome home;
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        const ProfileBar& bar = *window.Profiles();
        QCOMPARE(Entries(*bar.Selector()), QStringList());
        QCOMPARE(bar.Selector()->placeholderText(), QStringLiteral("Default (saved with the first change)"));
        for (const ProfileButton button : {ProfileButton::Rename, ProfileButton::Delete, ProfileButton::Export}) {
            QVERIFY(!bar.Button(button)->isEnabled());
        }
        QVERIFY(bar.Button(ProfileButton::New)->isEnabled() && bar.Button(ProfileButton::Import)->isEnabled());
        QSignalSpy changes(&window, &MainWindow::profilesChanged);

        Tick(window.OptionBox(0));
        QTRY_COMPARE_WITH_TIMEOUT(Entries(*bar.Selector()), QStringList{QStringLiteral("Default")}, 3000);
        QCOMPARE(bar.Selector()->currentText(), QStringLiteral("Default"));
        QVERIFY(bar.Button(ProfileButton::Rename)->isEnabled() && bar.Button(ProfileButton::Export)->isEnabled());
        QVERIFY(!bar.Button(ProfileButton::Delete)->isEnabled());  // the only one is the one in use
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.last().at(1).toString(), QStringLiteral("Default"));
        QVERIFY(ProfileOptions(home, "Default").options[0]);
    }

    // A name that cannot name a profile is refused by the dialog itself, with the reason beside the field: the dialog
    // stays open with the name typed, nothing is made and the status line is left alone; once fixed, it is taken.
    void TheNameDialogRefusesANameBeforeItCloses() {
        const struct {
            const char* name;
            QString typed;
            QString problem;
        } cases[] = {
            {"65 characters", QString(65, QLatin1Char('q')), "At most 64 characters, not 65."},
            {"a blank at the end", "Quad ", "A name cannot start or end with a blank."},
            {"empty", "", "A name cannot be empty."},
        };
        for (const auto& c : cases) {
            qInfo("%s", c.name);
            const ScratchConfigHome home;
            SaveTwoProfiles(home);
            Testbed bed;
            MainWindow window;
            window.show();
            const QString status = window.StatusLine()->text();
            window.Profiles()->Button(ProfileButton::New)->click();
            QInputDialog* dialog = NameDialog(window);
            QVERIFY(dialog);
            dialog->setTextValue(c.typed);
            dialog->accept();
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->textValue(), c.typed);
            auto* problem = dialog->findChild<QLabel*>(QStringLiteral("NameProblem"));
            QVERIFY(problem && problem->isVisible());
            QCOMPARE(problem->text(), c.problem);
            QCOMPARE(window.StatusLine()->text(), status);
            QCOMPARE(Entries(*window.Profiles()->Selector()), (QStringList{"Default", "Quad"}));

            dialog->setTextValue(QStringLiteral("Plane"));
            QVERIFY(!problem->isVisible());
            dialog->accept();
            QTRY_VERIFY(!dialog->isVisible());
            QCOMPARE(Entries(*window.Profiles()->Selector()), (QStringList{"Default", "Plane", "Quad"}));
        }
    }

    // New... copies what the window shows into a profile in use; Rename... keeps it in use; Export... and Import...
    // go through the store's writer and parser.
    void NewRenameExportAndImport() {
        const ScratchConfigHome home;
        SaveTwoProfiles(home);
        Testbed bed;
        bed.AddHidraw({0, kAdapterDescriptor});
        MainWindow window;
        window.show();
        QCOMPARE(Written(bed, 0, 2), std::string("00 01 0C"));

        window.Profiles()->Button(ProfileButton::New)->click();
        QInputDialog* name = NameDialog(window);
        QVERIFY(name);
        name->setTextValue(QStringLiteral("../x"));
        name->accept();
        QCOMPARE(Written(bed, 0, 1), std::string("00 01 0C"));
        QCOMPARE(window.Profiles()->Selector()->currentText(), QStringLiteral("../x"));
        QCOMPARE(tarvik::LoadConfig(home.ConfigFile()).config.profile, std::string("../x"));
        QVERIFY(std::filesystem::exists(tarvik::ProfilePath(home.ConfigFile(), "../x")));

        window.Profiles()->Button(ProfileButton::Rename)->click();
        name = NameDialog(window);
        QVERIFY(name);
        QCOMPARE(name->textValue(), QStringLiteral("../x"));
        name->setTextValue(QStringLiteral("Quad"));
        name->accept();
        QCOMPARE(window.StatusLine()->text(), QStringLiteral("A profile \u201cQuad\u201d exists already"));
        window.Profiles()->Button(ProfileButton::Rename)->click();
        name = NameDialog(window);
        QVERIFY(name);
        name->setTextValue(QStringLiteral("Plane"));
        name->accept();
        QCOMPARE(Entries(*window.Profiles()->Selector()), (QStringList{"Default", "Plane", "Quad"}));
        QCOMPARE(window.Profiles()->Selector()->currentText(), QStringLiteral("Plane"));

        const ScratchFolder files;
        const QString exported = QString::fromStdString(files.Path() + "/plane.conf");
        window.Profiles()->Button(ProfileButton::Export)->click();
        QDialog* file = FileDialog(window, exported);
        QVERIFY(file);
        file->accept();
        const tarvik::LoadedConfig back = tarvik::LoadConfig(exported.toStdString());
        QVERIFY(!back.error);
        QCOMPARE(back.config.profile, std::string("Plane"));
        QCOMPARE(back.config.options, ProfileOptions(home, "Plane"));

        const QString foreign = QString::fromStdString(files.Path() + "/foreign.conf");
        WriteFile(foreign.toStdString(), "# tarvik-rc configuration\nbuttons-from = 99\n");
        window.Profiles()->Button(ProfileButton::Import)->click();
        file = FileDialog(window, foreign);
        QVERIFY(file);
        file->accept();
        QVERIFY2(
            window.StatusLine()->text().startsWith(foreign + QStringLiteral(": not a valid tarvik-rc configuration: ")),
            qPrintable(window.StatusLine()->text()));
        QCOMPARE(Entries(*window.Profiles()->Selector()), (QStringList{"Default", "Plane", "Quad"}));
    }
};

static RegisterTestClass<ProfilesTest> registered;
#include "profiles_test.moc"
