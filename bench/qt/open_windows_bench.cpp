// open-100-windows: opening the 100th document window of a frame against opening its first
// (a small file each, the window shown and active), offscreen.
#include "editor/app/qt/document_area.h"
#include "editor/app/qt/frame_window.h"
#include "editor/app/settings.h"
#include "editor/app/subsystems.h"
#include "platform/host/fake_host.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace vx;

namespace {

using Clock = std::chrono::steady_clock;
// Opens the same small files one after another in a frame and compares the time of the last open
// with that of the first. Every round builds a new frame and document area, so its first window
// really is the first. Each timing runs until settle() has worked off the events, and the middle
// value over the rounds is reported.
constexpr int kWindows = 100;
constexpr int kRounds = 5;

// Deferred deletions are sent explicitly, as processEvents() may leave them waiting. Handling one
// event can post others, hence the repeated passes.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    FakeHost host; // no boxes
    QTemporaryDir dir;
    std::vector<std::string> files;
    for (int i = 0; i < kWindows; ++i) {
        files.push_back(dir.path().toStdString() + "/f" + std::to_string(i) + ".c");
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before it is opened.
        std::ofstream(files.back(), std::ios::binary) << "int f" << i << "(void) { return 0; }\n";
    }
    std::vector<double> first, last;
    for (int round = 0; round < kRounds; ++round) {
        Settings settings;
        settings.zoom = false;
        app::CommandRouter router;
        auto frame = std::make_unique<app::FrameWindow>(router);
        app::Subsystems subsystems;
        auto docs = std::make_unique<app::DocumentArea>(*frame, settings, subsystems);
        frame->resize(1000, 700);
        frame->show();
        settle();
        for (int i = 0; i < kWindows; ++i) {
            auto t0 = Clock::now();
            if (!docs->open(files[static_cast<std::size_t>(i)])) {
                std::fprintf(stderr, "# open-100-windows: cannot open %s\n", files[i].c_str());
                return 1;
            }
            settle();
            double s = std::chrono::duration<double>(Clock::now() - t0).count();
            if (i == 0) first.push_back(s);
            if (i == kWindows - 1) last.push_back(s);
        }
        // The document area was built on the frame, so it goes first.
        docs.reset();
        frame.reset();
        settle();
    }
    std::sort(first.begin(), first.end());
    std::sort(last.begin(), last.end());
    // With five sorted values, index 2 is the median.
    double ours = last[kRounds / 2], peer = first[kRounds / 2];
    std::printf("BENCH open-100-windows ours=%.6f peer=%.6f ratio=%.2f\n", ours, peer, ours / peer);
    return 0;
}
