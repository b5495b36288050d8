// The install tree: `cmake --install` into a DESTDIR gives programs that run from there,
// find their help pages in share/vorelix, and desktop entries and manual pages that the
// desktop's and man's own checkers accept.
#include "tests/e2e/macro_client.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace {
using namespace vx::e2e;
namespace fs = std::filesystem;

// std::system returns a wait status, not an exit code, so it is decoded here. A shell that did not
// exit normally gives -1, which no caller can take for success.
int shell(const std::string& command) {
    int st = std::system(command.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(Install, TheInstalledTreeRunsFromItsOwnPrefix) {
    EditorHome home;
    const std::string dest = home.root + "/dest", prefix = "/opt/vx";
    // DESTDIR is put in front of the prefix, so the files land in dest + "/opt/vx" and the real
    // /opt/vx stays untouched. Everything below needs this tree, so a failed install ends the test
    // and shows its log.
    ASSERT_EQ(shell("DESTDIR='" + dest + "' '" VX_CMAKE "' --install '" VX_BUILD_DIR "' --prefix " +
                    prefix + " > '" + home.root + "/install.log' 2>&1"),
              0)
        << read_file(home.root + "/install.log");
    const std::string root = dest + prefix;
    for (const char* f :
         {"bin/vorelix", "bin/vodiff", "bin/vormacro", "include/vormacro.h", "include/vo_ext.h",
          "lib/pkgconfig/vormacro.pc", "share/vorelix/help/index.html", "share/vorelix/VORELIX.MNU",
          "share/vorelix/MACRO.MNU", "share/applications/vorelix.desktop",
          "share/applications/vodiff.desktop", "share/icons/hicolor/scalable/apps/vorelix.svg",
          "share/icons/hicolor/48x48/apps/vorelix.png",
          "share/metainfo/io.github.vorelix.Vorelix.metainfo.xml", "share/man/man1/vorelix.1",
          "share/man/man1/vodiff.1", "share/man/man1/vormacro.1"})
        EXPECT_TRUE(fs::exists(root + "/" + f)) << f;
    // A C program builds against the installed header and library, as pkg-config says.
    ASSERT_TRUE(write_file(home.root + "/use.c",
                           "#include <vormacro.h>\nint main(void) { return vormacro_find_editor() "
                           "< 0; }\n"));
    // The header and library paths added here point into the installed tree. The program is only
    // linked, never run, so the loader needs no library path.
    EXPECT_EQ(shell("cc -o '" + home.root + "/use' '" + home.root + "/use.c' -I'" + root +
                    "/include' -L'" + root + "/lib' -lvormacro > '" + home.root + "/cc.log' 2>&1"),
              0)
        << read_file(home.root + "/cc.log");
    // The sample extension library builds against the installed interface alone.
    EXPECT_EQ(shell("cc -shared -fPIC -Wall -Werror -o '" + home.root +
                    "/vo_ext.so' '" VX_SOURCE_DIR "/editor/app/ext_sample/sample_ext.c' -I'" +
                    root + "/include' > '" + home.root + "/ext.log' 2>&1"),
              0)
        << read_file(home.root + "/ext.log");
    // rfind with position 0 tests for a prefix. The dot at its end asks for a versioned name, so a
    // plain libvormacro.so does not count.
    bool has_soname = false;
    for (const auto& e : fs::directory_iterator(root + "/lib"))
        has_soname |= e.path().filename().string().rfind("libvormacro.so.", 0) == 0;
    EXPECT_TRUE(has_soname);

    // The checkers are optional tools; on a machine without them their part is passed over and the
    // rest of the test still runs.
    if (shell("command -v desktop-file-validate > /dev/null") == 0) {
        EXPECT_EQ(shell("desktop-file-validate '" + root +
                        "/share/applications/vorelix.desktop' '" + root +
                        "/share/applications/vodiff.desktop' > /dev/null"),
                  0);
    }
    if (shell("command -v man > /dev/null") == 0) {
        for (const char* page : {"vorelix.1", "vodiff.1", "vormacro.1"}) {
            // The order of the redirections matters: standard error first goes to the captured
            // output, then standard output is discarded. Swapped, both would be discarded and test
            // -z would succeed whatever man warned about.
            EXPECT_EQ(shell("test -z \"$(man --warnings -l '" + root + "/share/man/man1/" + page +
                            "' 2>&1 > /dev/null)\""),
                      0)
                << page;
        }
    }

    // The installed editor answers the installed vormacro.
    const std::string env = "VORELIX_HOME='" + home.config + "' XDG_RUNTIME_DIR='" + home.runtime +
                            "' QT_QPA_PLATFORM=offscreen ";
    ASSERT_EQ(shell(env + "'" + root + "/bin/vorelix' --version > /dev/null"), 0);
    // The & makes the shell return 0 at once, whether or not the editor comes up, so the loop
    // below has to find out. Both programs get the same environment, which lets the client find
    // this editor.
    ASSERT_EQ(shell(env + "'" + root + "/bin/vorelix' < /dev/null > /dev/null 2>&1 &"), 0);
    int reply = -1;
    // Up to 100 tries with a pause of 0.1 seconds give the editor at least ten seconds to answer.
    for (int i = 0; i < 100 && reply != 0; ++i) {
        reply = shell(env + "'" + root + "/bin/vormacro' EDGETWINDOWNAME 64 > /dev/null 2>&1");
        if (reply != 0) ::usleep(100000);
    }
    EXPECT_EQ(reply, 0);
    // No EditorProcess owns the background editor, so this command is what ends it.
    EXPECT_EQ(shell(env + "'" + root + "/bin/vormacro' EDFILEEXIT > /dev/null"), 0);
}

} // namespace
