/*
 * Converts between the editor's 8-bit bytes and QString by way of UTF-8, asking page() afresh on
 * each call, so both directions follow the host running at that moment.
 */
#include "editor/resources/qt/qt_texts.h"

#include "editor/resources/texts.h"
#include "platform/host/host.h"
#include "platform/host/qt/qt_host.h"

namespace vx::qtext {

codepage::Page page() {
    if (const auto* q = dynamic_cast<const QtHost*>(&host())) return q->page();
    return codepage::Page::Windows1252;
}

QString to_qstring(std::string_view bytes) {
    return QString::fromStdString(codepage::to_utf8(page(), bytes));
}

std::string from_qstring(const QString& text) {
    return codepage::from_utf8(page(), text.toStdString());
}

QString text(int number) {
    return to_qstring(vx::text(number));
}

QString label(int number, std::string_view own) {
    // A shown text equal to the built-in one counts as untranslated, so a translation that repeats
    // it exactly still yields `own`.
    const std::string shown = vx::text(number);
    if (!own.empty() && shown == vx::builtin_text(number)) return to_qstring(own);
    return to_qstring(shown);
}

QString control_name(int id) {
    return QStringLiteral("id%1").arg(id);
}

} // namespace vx::qtext
