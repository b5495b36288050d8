// The About box: the program's name and version, the Qt it runs on, its licence, and where
// its configuration and key file are, as text that can be selected and copied whole.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace vx::app {

struct AboutFacts {
    QString version;    // the program's
    QString qt_version; // the Qt library it runs with
    QString config_dir; // the configuration directory (VORELIX.INI)
    QString key_file;   // the key file the keys come from
    bool key_file_there = true;
};

// The facts of this run.
AboutFacts about_facts(const std::string& accelerators);

// The box's text as plain lines, as Copy puts it on the clipboard.
QString about_text(const AboutFacts& facts);

class AboutDialog final : public QDialog {
    Q_OBJECT
  public:
    AboutDialog(QWidget* parent, const AboutFacts& facts, const QPixmap& icon);
    QLabel* text_label() const { return text_; }
    // Puts the plain text on the clipboard.
    void copy() const;

  private:
    QString plain_;
    QLabel* text_ = nullptr;
};

} // namespace vx::app
