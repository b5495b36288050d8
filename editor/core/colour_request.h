// The program-wide request to colour the active window again when the editor is idle: an edit
// may have moved where comments begin or end. Which bytes can do that is the colouring's to say.
#pragma once

#include <functional>
#include <string_view>

namespace vx::core {

class Document;

// Says whether a byte typed into or deleted from the document may move comments or quotes.
using ColourTrigger = std::function<bool(const Document&, unsigned char)>;
void set_colour_trigger(ColourTrigger trigger);

// Raises the request when any of the bytes, inserted into or removed from `doc`, may.
void note_colour_bytes(const Document& doc, std::string_view bytes);

// Told whenever the request is raised (the idle loop starts its steps).
void set_colour_request_listener(std::function<void()> listener);

void request_colour_refresh();
bool colour_refresh_requested();
void clear_colour_refresh_request();

} // namespace vx::core
