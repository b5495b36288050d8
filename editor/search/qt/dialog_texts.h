// The search dialogs' texts: numbered labels and the 8-bit bytes of the fields, converted
// through the screen character set's code page at the Qt edge.
#pragma once

#include "platform/host/codepage.h"

#include <QString>
#include <string>
#include <string_view>

namespace vx::search::qt {

// The code page of the running host (the CHARSET setting); Windows-1252 without a Qt host.
codepage::Page dialog_page();

QString to_qstring(std::string_view bytes);
std::string from_qstring(const QString& text);

// The label of language text `number`. A dialog whose own label differs from the shared
// text (the Find dialog's "C&ancel" beside text 2503 "Cancel") passes it as `own`: it is
// shown unless a language translates the number.
QString label(int number, std::string_view own = {});

// Object names of the controls: "id" and the control's number (tests and screenshots).
QString control_name(int id);

} // namespace vx::search::qt
