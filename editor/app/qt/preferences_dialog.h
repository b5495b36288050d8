// The Preferences dialog with its File Filters and Screen Font dialogs. OK writes the
// Preferences keys at once; the frame then applies what changed.
#pragma once

#include "editor/app/preferences.h"

#include <QDialog>
#include <functional>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vx::app {

// Texts of ours in these dialogs (a language file may translate them).
inline constexpr int kTabsText = 2940;    // "Insert &tab characters"
inline constexpr int kCharsetText = 2941; // "&Character set"
inline constexpr int kUtf8Text = 2942;    // "UTF-8"
inline constexpr int kAnsiText = 2943;    // "ANSI (Windows-1252)"
inline constexpr int kOemText = 2944;     // "OEM (code page 437)"
inline constexpr int kKeysText = 2945;    // "&Keys"
inline constexpr int kOwnKeysText = 2946; // "Vorelix"
inline constexpr int kDesktopText = 2947; // "Desktop"
inline constexpr int kRegularText = 2948; // "Regular"
inline constexpr int kBoldText = 2949;    // "Bold"
inline constexpr int kItalicText = 2950;  // "Italic"
inline constexpr int kBoldItalic = 2951;  // "Bold Italic"

// What the dialogs ask of the editor.
struct PreferencesHooks {
    std::function<void(std::string_view keyword)> help;
    std::function<void()> screen_font_changed; // the font is in force at once
    std::function<void()> filters_changed;     // runs the exit writer (PROFILTERS)
    std::string own_keys;                      // the editor's key file
    std::string desktop_keys;                  // the desktop key file; "" when not shipped
};

// A numbered text as a widget shows it.
QString numbered(int number);

class FileFiltersDialog : public QDialog {
    Q_OBJECT
  public:
    FileFiltersDialog(QWidget* parent, const std::vector<FileFilter>& filters,
                      std::function<void(std::string_view)> help);
    // OK's list; empty after Cancel or when every entry was removed.
    const std::vector<FileFilter>& result() const { return result_; }

    QLineEdit* description() const { return description_; }
    QLineEdit* pattern() const { return pattern_; }
    QListWidget* descriptions() const { return descriptions_; }
    QListWidget* patterns() const { return patterns_; }
    QPushButton* add_button() const { return add_; }
    QPushButton* remove_button() const { return remove_; }

    void accept() override;

  private:
    void select_row(int row);
    void add();
    void remove();

    QLineEdit* description_;
    QLineEdit* pattern_;
    QListWidget* descriptions_;
    QListWidget* patterns_;
    QPushButton* add_;
    QPushButton* remove_;
    std::vector<FileFilter> result_;
};

// A font chooser of fixed-pitch families, style and size, with a sample; it never changes
// the character set.
class ScreenFontDialog : public QDialog {
    Q_OBJECT
  public:
    ScreenFontDialog(QWidget* parent, const Settings& s);
    QString face() const;
    int size() const;
    int weight() const;
    bool italic() const;

    QListWidget* faces() const { return faces_; }
    QListWidget* styles() const { return styles_; }
    QSpinBox* sizes() const { return size_; }

  private:
    void update_sample();
    QListWidget* faces_;
    QListWidget* styles_;
    QSpinBox* size_;
    QLineEdit* sample_;
};

class PreferencesDialog : public QDialog {
    Q_OBJECT
  public:
    PreferencesDialog(QWidget* parent, Settings& settings, std::string ini, PreferencesHooks hooks);

    // Set by accept(): what the frame has to do after OK.
    const PreferencesOutcome& outcome() const { return outcome_; }

    // Controls, for tests and keyboard users alike.
    QCheckBox* check(int id) const; // 108 109 110 111 1031 1032 1040, 2940 (TABS), 3960 (REOPENALL)
    QRadioButton* line_end(int value) const { return line_ends_[value & 3]; }
    QLineEdit* backup() const { return backup_; }
    QLineEdit* autotime() const { return autotime_; }
    QComboBox* tab_size() const { return tab_size_; }
    QComboBox* language() const { return language_; }
    QComboBox* charset() const { return charset_; }
    QComboBox* keys() const { return keys_; }

    // Opens the File Filters dialog and keeps an accepted, non-empty list at once.
    void edit_filters();
    void choose_font();

    void accept() override;

  private:
    Settings& settings_;
    std::string ini_;
    PreferencesHooks hooks_;
    std::string language_file_;
    PreferencesOutcome outcome_;
    QCheckBox* reopen_;
    QCheckBox* reopen_all_;
    QCheckBox* zoom_;
    QCheckBox* control_bar_;
    QCheckBox* sound_;
    QCheckBox* status_bar_;
    QCheckBox* hscroll_;
    QCheckBox* autosave_;
    QCheckBox* tabs_;
    QRadioButton* line_ends_[4];
    QLineEdit* backup_;
    QLineEdit* autotime_;
    QComboBox* tab_size_;
    QComboBox* language_;
    QComboBox* charset_;
    QComboBox* keys_;
};

} // namespace vx::app
