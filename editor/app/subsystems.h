// The subsystems that plug into the editor, each behind its own interface: projects and tools,
// scripts, printing, autosave, the toolbar, syntax colouring. Every path a request comes by
// (start-up, the command line, the frame's requests, the menus, scripts) calls the one
// registered implementation. Implementations are registered once, in the editor's start-up
// (register_subsystems in editor/app/qt/editor_app.cpp), before the frame makes its first
// window or takes a request, and stay for the whole run. One not registered is answered by its
// stand-in, which says it is not available.
#pragma once

#include "editor/app/autosave.h"
#include "editor/app/printer.h"
#include "editor/app/project_host.h"
#include "editor/app/script_host.h"
#include "editor/app/toolbar.h"
#include "editor/view/colour_source.h"

namespace vx::app {

class Subsystems {
  public:
    ProjectHost& projects() const { return *projects_; }
    ScriptHost& scripts() const { return *scripts_; }
    Printer& printer() const { return *printer_; }
    Autosave& autosave() const { return *autosave_; }
    Toolbar& toolbar() const { return *toolbar_; }
    view::ColourSource& colours() const { return *colours_; }

    // Each implementation outlives the editor's run.
    void register_projects(ProjectHost& p) { projects_ = &p; }
    void register_scripts(ScriptHost& s) { scripts_ = &s; }
    void register_printer(Printer& p) { printer_ = &p; }
    void register_autosave(Autosave& a) { autosave_ = &a; }
    void register_toolbar(Toolbar& t) { toolbar_ = &t; }
    void register_colours(view::ColourSource& c) { colours_ = &c; }

  private:
    ProjectHost* projects_ = &no_projects();
    ScriptHost* scripts_ = &no_scripts();
    Printer* printer_ = &no_printer();
    Autosave* autosave_ = &no_autosave();
    Toolbar* toolbar_ = &no_toolbar();
    view::ColourSource* colours_ = &view::no_colouring();
};

} // namespace vx::app
