#pragma once

#include <QDialog>
#include <QTimer>
#include <array>
#include <optional>
#include <vector>

#include "core/abs_axis.h"
#include "core/channel_state.h"
#include "core/game_warnings.h"
#include "core/saved_config.h"
#include "core/sdl_game_controller.h"
#include "linux/event_node.h"
#include "linux/input_nodes.h"
#include "linux/js_node.h"
#include "linux/udev_handles.h"
#include "linux/unique_fd.h"

class AdapterSession;
class LayerBar;
class QLabel;
class QPushButton;
class QSocketNotifier;
class QVBoxLayout;

// "Was Spiele sehen": the held adapter's axes as each layer hands them to a game, side by side: the adapter's HID
// value, what a js reader gets through joydev's correction, and what an SDL game gets (a joystick axis, or the
// controller element it becomes); the js dead band hatched on the HID bar; below, what stands in a game's way,
// each with its fix where the window can make it. The event node is open and read only while the view shows.
class GamesView : public QDialog {
    Q_OBJECT

public:
    enum class Layer { Hid, Js, Sdl };

    GamesView(AdapterSession* session, QWidget* parent = nullptr);

    // The profile in use: which function the setup found on each axis.
    void SetConfig(const core::SavedConfig& config);
    // Reads the nodes again, as after their filters changed.
    void Refresh();

    LayerBar* Bar(core::GameAxis axis, Layer layer) const;
    QLabel* AxisName(core::GameAxis axis) const;
    QLabel* NodesLine() const { return nodes_; }
    QLabel* SdlLine() const { return sdl_; }
    // What stayed on at the last time the filters were taken off; empty when all came off.
    QLabel* FiltersOutcome() const { return outcome_; }
    const std::vector<core::GameWarning>& Warnings() const { return warnings_; }
    QLabel* WarningLine(core::GameWarning warning) const;
    // Null when the warning is not shown or its fix is not the window's to make.
    QPushButton* FixButton(core::GameWarning warning) const;
    // The same by the line's id: a warning's, or "no-correction" for js axes left without a correction.
    QLabel* WarningLine(const QString& id) const;
    QPushButton* FixButton(const QString& id) const;
    // Whether the event node is open: only while shown.
    bool ReadsEventNode() const { return static_cast<bool>(event_); }

signals:
    // "Totzone entfernen": the filters are to come off, now and at every send.
    void filtersOffRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* name = nullptr;
        std::array<LayerBar*, 3> bars{};
    };
    void Open();
    void Close();
    void OnReadable();
    void ShowFacts();
    void ShowWarnings();
    void AddLine(const QString& id, const QString& words, const QString& fix);
    void ShowBars();
    void ShowNames();

    AdapterSession* const session_;
    tarvik::UniqueUdev udev_;
    std::optional<core::SetupTarget> target_;
    tarvik::InputNodes found_;
    tarvik::UniqueFd event_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer nextRead_;  // runs only while events stream: one read per frame
    tarvik::EventNodeReading reading_;
    tarvik::JsNodeReading js_;
    std::array<std::int32_t, 5> evdev_{};  // each axis's value as the event node gives it now
    core::SdlControllerView controller_;
    bool sdlDeadzones_ = false;
    std::vector<core::GameWarning> warnings_;
    std::array<Row, 5> rows_;
    QLabel* nodes_ = nullptr;
    QLabel* legend_ = nullptr;
    QLabel* sdl_ = nullptr;
    QLabel* outcome_ = nullptr;
    QWidget* warningBox_ = nullptr;
    QVBoxLayout* warningLines_ = nullptr;
};
