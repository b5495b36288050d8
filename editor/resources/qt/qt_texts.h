// Numbered texts and 8-bit bytes at the Qt edge, converted through the code page of the
// character set CHARSET names (the running Qt host's; Windows-1252 without one). Every
// widget takes its texts through here.
#pragma once

#include "platform/host/codepage.h"

#include <QString>
#include <string>
#include <string_view>

namespace vx::qtext {

// The code page of the running host (the CHARSET setting); Windows-1252 without a Qt host.
codepage::Page page();

QString to_qstring(std::string_view bytes);
std::string from_qstring(const QString& text);

// Language text `number` (vx::text) as Qt text.
QString text(int number);

// The label of language text `number`. A dialog whose own label differs from the shared
// text (the Find dialog's "C&ancel" beside text 2503 "Cancel") passes it as `own`: it is
// shown unless a language translates the number.
QString label(int number, std::string_view own = {});

// Object names of the controls: "id" and the control's number (tests and screenshots).
QString control_name(int id);

} // namespace vx::qtext
