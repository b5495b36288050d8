// Autosave and recovery as the frame's clock, start-up and shut-down reach them.
#pragma once

namespace vx::app {

class Autosave {
  public:
    virtual ~Autosave() = default;
    // False for the stand-in: autosave is not built in and every call below does nothing.
    virtual bool available() const = 0;
    // One autosave: timer 1 reached AUTOTIME minutes and AUTOSAVE is on.
    virtual void save_now() = 0;
    // Offers the recovery of autosave files left by an earlier run (once, after start-up).
    virtual void offer_recovery() = 0;
    // Deletes this run's autosave files (at the end of the message loop). A document still
    // changed keeps its copy, unless `changes_let_go`: the user answered the closing questions
    // and so chose not to save what is still changed.
    virtual void remove_files(bool changes_let_go) = 0;
};

// The stand-in while autosave is not there.
Autosave& no_autosave();

} // namespace vx::app
