#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "tools/autoplayer.h"
#include "tools/runner_options.h"
#include "tools/script.h"
#include "tools/snapshot.h"

namespace runner {

struct RunResult {
    int exit_code = 0;
    std::uint64_t statements = 0;
    std::uint64_t virtual_us = 0;
    bool files_ok = true;  // every snapshot and clipboard file was written
};

// One run of the game's program body on the headless backend, with the script, the autoplayer,
// the round log and the snapshots observing it at every message pump. The script's events
// happen one after another in their order: each at the first pump at or after its time (its
// own, or the previous event's firing time plus its delay); `idle` at the first moment after
// that when the program polls an empty key queue with nothing to do.
class Runner {
public:
    Runner(const RunnerOptions& options, std::vector<ScriptEvent> events);

    RunResult run();

private:
    void on_poll();
    // The earliest virtual time at which on_poll may act.
    std::uint64_t poll_deadline() const;
    // The program polls an empty key queue with nothing to do: the moment an `idle` event waits for.
    void on_idle_wait();
    // Performs the script's events that are due now, in order; `idle` only when `program_idle`.
    void run_due_events(bool program_idle);
    std::uint64_t due_us(const ScriptEvent& e) const;
    // A wake-up at the next event's time, so that a waiting program's clock stops there.
    void arm_next_event();
    void on_phase(ptpn98::Phase p);
    void on_time_limit();
    void before_end();
    void perform(const ScriptEvent& e);
    void log_round() const;
    void snapshot(const std::string& name);
    // The screen just before the main window is destroyed, whatever destroys it, for the exit
    // snapshot; nothing once that is written.
    void keep_screen_for_exit();
    void push_to_main(platform::NativeEvent e);

    RunnerOptions m_options;
    std::vector<ScriptEvent> m_events;
    std::size_t m_next_event = 0;
    std::uint64_t m_previous_event_us = 0;  // when the previous event fired; the run's start at first
    platform::headless::HeadlessBackend m_backend;
    Autoplayer m_autoplayer;
    ptpn98::Phase m_phase = ptpn98::Phase::start_up;
    bool m_round_snapshot_due = false;
    std::optional<ScreenCopy> m_screen_before_close;
    bool m_exit_written = false;
    bool m_files_ok = true;
};

}  // namespace runner
