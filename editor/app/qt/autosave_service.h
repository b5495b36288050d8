// Autosave as the running editor does it: the changed documents of its windows written to
// this copy's autosave files, the recovery offered at start, the files removed at a normal
// exit.
#pragma once

#include "editor/app/autosave.h"
#include "editor/core/autosave.h"

#include <memory>

namespace vx {
struct Settings;
}

namespace vx::app {

class DocumentArea;

class AutosaveService : public Autosave {
  public:
    // Opens this copy's store in the autosave directory; without one (the directory cannot be
    // made) it is not available. Hooks the after-save autosave into the window list.
    AutosaveService(const Settings& settings, DocumentArea& documents);

    bool available() const override { return store_ != nullptr; }
    void save_now() override;
    void offer_recovery() override;
    // Deletes this copy's files, unless a document still holds changes nobody was asked
    // about (an end without the close questions): its copy is brought up to date instead.
    void remove_files(bool changes_let_go) override;

    core::AutosaveStore* store() const { return store_.get(); }

  private:
    std::vector<core::AutosaveStore::Entry> entries() const;

    const Settings& settings_;
    DocumentArea& documents_;
    std::unique_ptr<core::AutosaveStore> store_;
    bool failure_said_ = false; // a failed write is said once until a round succeeds
};

} // namespace vx::app
