// Texts of the search dialogs.
#include "editor/search/qt/dialog_texts.h"

#include "editor/resources/texts.h"
#include "platform/host/host.h"
#include "platform/host/qt/qt_host.h"

namespace vx::search::qt {

// Converts dialog texts between the host's 8-bit code page and QString, going through UTF-8 both
// ways, and builds the labels and control names.
codepage::Page dialog_page() {
    if (const auto* q = dynamic_cast<const QtHost*>(&host())) return q->page();
    return codepage::Page::Windows1252;
}

QString to_qstring(std::string_view bytes) {
    return QString::fromStdString(codepage::to_utf8(dialog_page(), bytes));
}

std::string from_qstring(const QString& text) {
    return codepage::from_utf8(dialog_page(), text.toStdString());
}

QString label(int number, std::string_view own) {
    const std::string shown = vx::text(number);
    // Equality with the built-in text means that no language replaced it, so only then may the
    // dialog's own label win.
    if (!own.empty() && shown == vx::builtin_text(number)) return to_qstring(own);
    return to_qstring(shown);
}

QString control_name(int id) {
    return QStringLiteral("id%1").arg(id);
}

} // namespace vx::search::qt
