/*
 * Shows one adapter's axes side by side as HID, joydev and SDL give them, with the warnings that
 * follow. Open finds and reads the nodes, ShowFacts then fills the texts and settles what SDL
 * makes of the adapter, and ShowBars draws from that, so they run in this order. Events take a
 * shorter path: OnReadable updates evdev_ and calls ShowBars alone. The event node stays open
 * while the dialog is visible; a session change, a new input node or a filter outcome starts Open
 * again.
 */
#include "desktop/games_view.h"

#include <fcntl.h>

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdlib>

#include "core/adapter_match.h"
#include "core/joydev_correction.h"
#include "core/proton_route.h"
#include "core/sdl_controller_element.h"
#include "core/sdl_joystick.h"
#include "desktop/adapter_session.h"
#include "desktop/channel_view.h"
#include "desktop/error_lines.h"
#include "desktop/filter_release.h"
#include "desktop/game_lines.h"
#include "desktop/layer_bar.h"

namespace {

// Keeps an unset variable (nullopt) apart from one set to nothing. The view points into the
// process environment, so it must be used before a setenv could change that.
std::optional<std::string_view> Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string_view>(value) : std::nullopt;
}

// The axis's number is the index into rows_, evdev_ and the axes read from the event node, so
// these must stay in step with the enum.
constexpr std::size_t Index(core::GameAxis axis) { return static_cast<std::size_t>(axis); }

// Whether EVIOCGABS gave the axis's range, min = max among them.
bool Answered(const tarvik::AxisReading& axis) {
    return axis.state == tarvik::AxisReading::State::Read || axis.state == tarvik::AxisReading::State::NoRange;
}

}  // namespace

GamesView::GamesView(AdapterSession* session, QWidget* parent) : QDialog(parent), session_(session), udev_(udev_new()) {
    setWindowTitle(tr("Was Spiele sehen"));
    setObjectName(QStringLiteral("GamesView"));
    auto* column = new QVBoxLayout(this);
    nodes_ = new QLabel(this);
    nodes_->setObjectName(QStringLiteral("GameNodes"));
    nodes_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(nodes_);

    auto* grid = new QGridLayout;
    const QString layers[] = {QStringLiteral("HID"), QStringLiteral("js"), QStringLiteral("SDL")};
    for (int layer = 0; layer < 3; ++layer) {
        auto* heading = new QLabel(layers[layer], this);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, layer + 1);
        grid->setColumnStretch(layer + 1, 1);
    }
    for (const core::GameAxis axis : core::kGameAxes) {
        Row& row = rows_[Index(axis)];
        // Row 0 holds the headings and column 0 the names: axis 0 goes to row 1, and its SDL bar,
        // layer 2, to column 3.
        const int line = static_cast<int>(Index(axis)) + 1;
        row.name = new QLabel(this);
        grid->addWidget(row.name, line, 0);
        for (int layer = 0; layer < 3; ++layer) {
            row.bars[layer] = new LayerBar(this);
            // fromLatin1 gets a bare pointer and reads up to a NUL, so the axis names must be
            // NUL-terminated although they come as string views.
            row.bars[layer]->setObjectName(QString::fromLatin1(core::GameAxisName(axis).data()) + layers[layer]);
            grid->addWidget(row.bars[layer], line, layer + 1);
        }
    }
    column->addLayout(grid);
    legend_ = new QLabel(tr("Schraffiert: die HID-Werte, die ein js-Leser als Mitte liest"), this);
    legend_->setObjectName(QStringLiteral("DeadBandLegend"));
    column->addWidget(legend_);
    sdl_ = new QLabel(this);
    sdl_->setObjectName(QStringLiteral("SdlLine"));
    sdl_->setWordWrap(true);
    column->addWidget(sdl_);

    warningBox_ = new QWidget(this);
    warningBox_->setObjectName(QStringLiteral("GameWarnings"));
    warningBox_->setAccessibleName(tr("Hinweise"));
    warningLines_ = new QVBoxLayout(warningBox_);
    warningLines_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(warningBox_);

    outcome_ = new QLabel(this);
    outcome_->setObjectName(QStringLiteral("FiltersOutcome"));
    outcome_->setWordWrap(true);
    outcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(outcome_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Schließen"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);

    ShowNames();
    // Single shot, because OnReadable starts it anew after each read that brought changes; it runs
    // out by itself when the events stop.
    nextRead_.setSingleShot(true);
    connect(&nextRead_, &QTimer::timeout, this, &GamesView::OnReadable);
    connect(session_, &AdapterSession::changed, this, [this] {
        if (isVisible()) Open();
    });
    // The text is replaced as a whole, so a later success clears the lines of an earlier failure.
    // The nodes are read again because ranges and correction may now differ.
    connect(session_->Filters(), &FilterRelease::tookOff, this, [this](const tarvik::FiltersOff& outcome) {
        QStringList lines;
        for (const tarvik::FilterOutcome& node : {outcome.event, outcome.joystick}) {
            if (const QString line = FilterOutcomeLine(node); !line.isEmpty()) lines << line;
        }
        outcome_->setText(lines.join(QLatin1Char('\n')));
        Refresh();
    });
    connect(session_, &AdapterSession::inputNodeAdded, this, &GamesView::Refresh);
    connect(session_, &AdapterSession::channelsRead, this, [this] {
        if (isVisible()) ShowBars();
    });
    // Hidden with the window, into the tray: nothing stays open.
    if (parent) parent->installEventFilter(this);
}

bool GamesView::eventFilter(QObject* watched, QEvent* event) {
    // hide() leads to hideEvent and so to Close. The event is passed on afterwards, so the parent
    // still gets it.
    if (watched == parent() && event->type() == QEvent::Hide) hide();
    return QDialog::eventFilter(watched, event);
}

void GamesView::SetConfig(const core::SavedConfig& config) {
    // In this class the target affects the axis names alone, so no node has to be read again.
    if (config.target == target_) return;
    target_ = config.target;
    ShowNames();
}

void GamesView::Refresh() {
    if (isVisible()) Open();
}

void GamesView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Open();
}

void GamesView::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    Close();
}

// The order matters: the timer's slot reads event_, and a notifier must not outlive its
// descriptor. Calling it with nothing open does no harm.
void GamesView::Close() {
    nextRead_.stop();
    delete notifier_;
    notifier_ = nullptr;
    event_ = {};
}

// Starts from nothing each time, so no value of a former adapter is left when a node is missing or
// cannot be opened.
void GamesView::Open() {
    Close();
    found_ = {};
    reading_ = {};
    js_ = {};
    if (session_->State() == AdapterSession::Access::Held) {
        // Taken() is dereferenced under Held alone, here and in ShowFacts; in another state it may
        // hold no index.
        found_ = tarvik::FindInputNodes(udev_.get(), session_->Present()[*session_->Taken()].syspath);
    }
    if (!found_.event.empty()) {
        // Without O_NONBLOCK a read with no event waiting would block the window's thread, and the
        // timer does read without knowing whether there is one. O_CLOEXEC keeps the descriptor
        // from programs started later.
        event_ = tarvik::UniqueFd(::open(found_.event.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (event_) {
            reading_ = tarvik::ReadEventNode(event_.Get());
        } else {
            // errno is saved at once, before another call can change it; ShowFacts puts it into
            // words.
            reading_.error = errno;
        }
        // A node that opened but could not be read is closed again. From here on a set event_
        // means both open and read, which is what the later tests rely on.
        if (reading_.error != 0) event_ = {};
    }
    if (!found_.joystick.empty()) js_ = tarvik::ReadJsNode(found_.joystick);
    // evdev reports changes only, so an axis at rest would have no value without this start.
    // Events since the open are queued on the descriptor and are applied on top.
    for (std::size_t i = 0; i < evdev_.size(); ++i) evdev_[i] = reading_.axes[i].info.value;
    if (event_) {
        notifier_ = new QSocketNotifier(event_.Get(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &GamesView::OnReadable);
        // The frame interval comes from the channel view in the parent window. Without one the
        // timer keeps the interval it had.
        if (auto* channels = parentWidget() ? parentWidget()->findChild<ChannelView*>() : nullptr) {
            nextRead_.setInterval(channels->FrameInterval());
        }
    }
    ShowFacts();
    ShowBars();
}

// Called by the notifier for the first event and by the timer while more come. At an interval of
// 16 ms a device that sends every millisecond is read about 62 times a second, not 1000.
void GamesView::OnReadable() {
    const tarvik::AbsChanges read = tarvik::ReadAbsChanges(event_.Get());
    for (const tarvik::AbsChange& change : read.changes) {
        // The code is used as an index, so one outside the array is passed over.
        if (change.code >= 0 && change.code < static_cast<int>(evdev_.size())) evdev_[change.code] = change.value;
    }
    // Gone: its removal comes on the session's monitor; until then nothing more is read.
    if (read.error != 0) {
        notifier_->setEnabled(false);
        return;
    }
    if (read.changes.empty()) {
        // Nothing came during the last frame: the timer is left stopped and the notifier waits for
        // the next event.
        notifier_->setEnabled(true);
        return;
    }
    // While events stream, the next read is the next frame's.
    notifier_->setEnabled(false);
    nextRead_.start();
    ShowBars();
}

void GamesView::ShowFacts() {
    QStringList nodes;
    if (session_->State() == AdapterSession::Access::Held) {
        nodes << QString::fromStdString(session_->Present()[*session_->Taken()].node);
    }
    for (const std::string& node : {found_.event, found_.joystick}) {
        if (!node.empty()) nodes << QString::fromStdString(node);
    }
    if (nodes.isEmpty()) {
        nodes_->setText(tr("Kein Adapter"));
    } else if (reading_.error != 0) {
        nodes_->setText(tr("%1 — %2 nicht lesbar: %3")
                            .arg(nodes.join(QStringLiteral(", ")), QString::fromStdString(found_.event),
                                 SystemErrorText(reading_.error)));
    } else {
        nodes_->setText(nodes.join(QStringLiteral(", ")));
    }
    nodes_->setAccessibleName(nodes_->text());

    controller_ = {};
    if (event_) {
        // The variables are those of this process; a game started with other ones may see the
        // adapter differently.
        controller_ = core::SdlGameControllerView(reading_.identity, reading_.capabilities,
                                                  Environment("SDL_GAMECONTROLLERCONFIG"));
    }
    sdlDeadzones_ = core::SdlHintTrue(Environment("SDL_LINUX_JOYSTICK_DEADZONES"), false);
    switch (controller_.source) {
        case core::SdlControllerView::Source::None:
            sdl_->setText(event_ ? tr("SDL: ein Joystick") : QString());
            break;
        case core::SdlControllerView::Source::Automatic:
            sdl_->setText(tr("SDL: ein Gamecontroller, nach SDLs eigener Zuordnung"));
            break;
        case core::SdlControllerView::Source::Configured:
            sdl_->setText(tr("SDL: ein Gamecontroller, nach SDL_GAMECONTROLLERCONFIG"));
            break;
    }
    ShowWarnings();
}

void GamesView::ShowWarnings() {
    core::GameLayerFacts facts;
    const bool held = session_->State() == AdapterSession::Access::Held;
    facts.eventNode = static_cast<bool>(event_);
    for (const tarvik::AxisReading& axis : reading_.axes) {
        // An axis without an answer has no range to judge, so it is left out and the list may be
        // shorter than the axes shown.
        if (Answered(axis)) facts.axes.push_back(axis.info);
    }
    // Left unset when there is no js node or a read of it failed, so that an unknown correction is
    // not taken for a missing one.
    if (!found_.joystick.empty() && js_.error == 0 && js_.correctionError == 0) facts.correction = js_.correction;
    facts.sdlGameController = controller_.GameController();
    facts.proton = core::ProtonRouteFor(Environment("PROTON_ENABLE_HIDRAW"), core::kAdapterVendorId,
                                        core::kAdapterProductId, held);
    warnings_ = held ? core::GameWarnings(facts) : std::vector<core::GameWarning>{};

    // Later, not now: the fix button clicked may be what asked for this.
    while (QLayoutItem* item = warningLines_->takeAt(0)) {
        item->widget()->hide();
        // Takes the old line out of the box at once. Otherwise findChild could still find it under
        // the same id until the event loop deletes it.
        item->widget()->setParent(nullptr);
        item->widget()->deleteLater();
        // takeAt hands over the layout item but not its widget, so the two are deleted separately.
        delete item;
    }
    for (const core::GameWarning warning : warnings_) {
        AddLine(QString::fromLatin1(core::GameWarningId(warning).data()), GameWarningLine(warning),
                GameFixCaption(warning));
    }
    // A tool such as jscal may have left axes without a correction: a js reader then gets the raw values.
    QStringList raw;
    for (std::size_t j = 0; facts.correction && j < facts.correction->size(); ++j) {
        // Entry j belongs to the axis code in the map: with a map of 0, 1, 5 the correction at j =
        // 2 is that of code 5. Past the map's end j itself counts as the code.
        const int code = j < js_.axisMap.size() ? js_.axisMap[j] : static_cast<int>(j);
        if (code < static_cast<int>(core::kGameAxes.size()) &&
            (*facts.correction)[j].type == core::JsCorrection::kNone) {
            raw << QString::fromLatin1(core::GameAxisName(core::kGameAxes[code]).data());
        }
    }
    if (held && !raw.isEmpty()) {
        AddLine(QStringLiteral("no-correction"), NoCorrectionLine(raw.join(QStringLiteral(", "))),
                NoCorrectionFixCaption());
    }
    warningBox_->setVisible(warningLines_->count() > 0);
}

// The id names the line, and with „-line“ and „-fix“ its label and button; WarningLine and
// FixButton search by these names.
void GamesView::AddLine(const QString& id, const QString& words, const QString& fix) {
    auto* line = new QWidget(warningBox_);
    line->setObjectName(id);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(words, line);
    text->setObjectName(id + QStringLiteral("-line"));
    text->setWordWrap(true);
    text->setAccessibleName(words);
    row->addWidget(text, 1);
    if (!fix.isEmpty()) {
        auto* button = new QPushButton(fix, line);
        button->setObjectName(id + QStringLiteral("-fix"));
        button->setAccessibleName(fix);
        // Every fix sends the same signal, whichever warning it stands beside, so the receiver is
        // not told which one was clicked.
        connect(button, &QPushButton::clicked, this, &GamesView::filtersOffRequested);
        row->addWidget(button, 0, Qt::AlignTop);
    }
    warningLines_->addWidget(line);
}

void GamesView::ShowNames() {
    for (const core::GameAxis axis : core::kGameAxes) {
        QString name = QString::fromLatin1(core::GameAxisName(axis).data());
        // What the target holds is not looked at, just whether there is one. Axes beyond the stick
        // functions keep their plain name.
        if (target_ && Index(axis) < core::kStickFunctionCount) {
            name += QStringLiteral(" · ") + StickFunctionName(core::kStickFunctions[Index(axis)]);
        }
        Row& row = rows_[Index(axis)];
        row.name->setText(name);
        const QString layers[] = {QStringLiteral("HID"), QStringLiteral("js"), QStringLiteral("SDL")};
        for (int layer = 0; layer < 3; ++layer) {
            row.bars[layer]->setAccessibleName(name + QLatin1Char(' ') + layers[layer]);
        }
    }
}

void GamesView::ShowBars() {
    const std::optional<core::ChannelState>& channels = session_->LastChannels();
    int sdlIndex = 0;  // SDL numbers the axes the node has, in the order of their codes
    bool anyBand = false;
    for (const core::GameAxis code : core::kGameAxes) {
        const std::size_t i = Index(code);
        const tarvik::AxisReading& axis = reading_.axes[i];
        const std::string_view name = core::GameAxisName(code);
        LayerBar* hid = rows_[i].bars[0];
        LayerBar* js = rows_[i].bars[1];
        LayerBar* sdl = rows_[i].bars[2];

        // Cleared first, so an axis that the channels do not name stays empty instead of keeping
        // its last value.
        hid->ShowNothing();
        if (channels) {
            for (const core::AxisValue& value : channels->axes) {
                if (value.name == name) hid->Show(value.value, value.minimum, value.maximum);
            }
        }

        // joydev numbers its axes by its axis map; without one, in the order of the codes.
        std::optional<core::JsCorrection> correction;
        for (std::size_t j = 0; j < js_.correction.size(); ++j) {
            const int mapped = j < js_.axisMap.size() ? js_.axisMap[j] : static_cast<int>(j);
            if (mapped == core::AbsCode(code)) correction = js_.correction[j];
        }
        if (correction && event_ && Answered(axis)) {
            // Worked out from the event node's value and the correction read in Open, so no js
            // events have to be followed.
            js->Show(core::JoydevCorrect(*correction, evdev_[i]), -32767, 32767);
        } else {
            js->ShowNothing();
        }
        std::optional<LayerBar::Band> band;
        if (correction && core::HasDeadBand(*correction)) {
            // In joydev's broken-line correction the first two coefficients are the ends of the
            // band that reads as centre.
            band = LayerBar::Band{correction->coef[0], correction->coef[1]};
        } else if (!correction && Answered(axis) && axis.info.flat > 0) {
            // Without a correction to go by, the band follows from the node's flat, as joydev's
            // default does. A range of 0..2047 with flat 127 has its centre at 1023 and the band
            // 896..1150.
            const std::int32_t centre = axis.info.minimum + (axis.info.maximum - axis.info.minimum) / 2;
            band = LayerBar::Band{centre - axis.info.flat, centre + axis.info.flat};
        }
        hid->SetDeadBand(band);
        if (band) anyBand = true;

        // Taken before the early continue below, since an axis that is present but gave no answer
        // still uses up a number. If code 2 is absent, codes 0, 1 and 3 are SDL's axes 0, 1 and 2.
        const int sdlAxis = sdlIndex;
        if (axis.state != tarvik::AxisReading::State::Absent) ++sdlIndex;
        if (!event_ || !Answered(axis)) {
            sdl->ShowNothing();
            sdl->SetPrefix({});
            continue;
        }
        const std::int32_t value = core::SdlAxisValue(axis.info, evdev_[i], sdlDeadzones_);
        // The mapping is looked up by SDL's axis number, not by the axis code. No element means
        // that the plain joystick value is drawn.
        const std::optional<core::ControllerElement> element =
            controller_.GameController() ? core::ControllerElementForAxis(controller_.mapping, sdlAxis) : std::nullopt;
        if (!element) {
            sdl->Show(value, -32768, 32767);
        } else if (element->button) {
            // The scale follows the element: 0 to 1 for a button, 0 to 32767 for a trigger, both
            // signs for the rest. A button is tested first, so it wins if both flags are set.
            sdl->Show(core::ControllerElementValue(*element, value), 0, 1);
        } else if (element->trigger) {
            sdl->Show(core::ControllerElementValue(*element, value), 0, 32767);
        } else {
            sdl->Show(core::ControllerElementValue(*element, value), -32768, 32767);
        }
        sdl->SetPrefix(element ? QString::fromStdString(element->name) : QString());
    }
    legend_->setVisible(anyBand);
}

// Layer's values must keep the order of the bars: 0 for HID, 1 for js, 2 for SDL.
LayerBar* GamesView::Bar(core::GameAxis axis, Layer layer) const {
    return rows_[Index(axis)].bars[static_cast<std::size_t>(layer)];
}

QLabel* GamesView::AxisName(core::GameAxis axis) const { return rows_[Index(axis)].name; }

QLabel* GamesView::WarningLine(core::GameWarning warning) const {
    return WarningLine(QString::fromLatin1(core::GameWarningId(warning).data()));
}

QPushButton* GamesView::FixButton(core::GameWarning warning) const {
    return FixButton(QString::fromLatin1(core::GameWarningId(warning).data()));
}

// Gives null when no such line is shown. ShowWarnings replaces the lines, so a pointer should not
// be kept across a refresh.
QLabel* GamesView::WarningLine(const QString& id) const {
    return warningBox_->findChild<QLabel*>(id + QStringLiteral("-line"));
}

QPushButton* GamesView::FixButton(const QString& id) const {
    return warningBox_->findChild<QPushButton*>(id + QStringLiteral("-fix"));
}
