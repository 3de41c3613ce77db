// How long the list editor takes to show a folder of many bitmaps: the refresh of its three
// boxes as the editor makes it (the bitmaps, the subdirectories, the drives) in its own
// dialog, on entering a folder of 10,000 bitmaps and a few subdirectories from another one.
// The folders were made a few seconds before, as a user's folders were made long before.
#include "platform/win/kernel/dir_listing.h"
#include "platform/win/kernel/dos.h"
#include "platform/win/user/controls/control_messages.h"
#include "platform/win/user/dlg_dir_list.h"
#include "platform/win/user/window.h"
#include "res/resource.h"
#include "res/velmora_resources.h"
#include "tests/support/temp_host.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

INT_PTR plainDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

void refresh(HWND dialog) {
    char files[] = "*.bmp";
    DlgDirList(dialog, files, IDC_FILE_LIST, 0, DDL_READONLY);
    char dirs[] = "*.*";
    DlgDirList(dialog, dirs, IDC_DIR_LIST, 0, DDL_EXCLUSIVE | DDL_DIRECTORY);
    char drives[] = "*.*";
    DlgDirListComboBox(dialog, drives, IDC_DRIVE_COMBO, 0, DDL_DRIVES);
}

void BM_EditorRefresh(benchmark::State& state) {
    test::TempHost host;
    for (int i = 0; i < state.range(0); ++i) host.writeFile("home/Pics/picture" + std::to_string(i) + ".bmp", "BM");
    for (int i = 0; i < 20; ++i) host.makeDir("home/Pics/folder" + std::to_string(i));
    host.writeFile("home/Other/one.bmp", "BM");
    std::this_thread::sleep_for(std::chrono::seconds(4));
    host.enter(host.home());
    HWND dialog = CreateDialogIndirectParam(nullptr, &EditListTemplate(), nullptr, plainDialog, 0);
    for (auto _ : state) {
        state.PauseTiming();
        _chdir("\\Other");
        refresh(dialog);
        _chdir("\\Pics");
        state.ResumeTiming();
        refresh(dialog);
    }
    state.counters["files"] = static_cast<double>(SendDlgItemMessage(dialog, IDC_FILE_LIST, LB_GETCOUNT, 0, 0));
    state.counters["dirs"] = static_cast<double>(SendDlgItemMessage(dialog, IDC_DIR_LIST, LB_GETCOUNT, 0, 0));
    DestroyWindow(dialog);
}
BENCHMARK(BM_EditorRefresh)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
