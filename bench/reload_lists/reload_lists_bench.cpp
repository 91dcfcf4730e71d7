// ReloadAllLists on a store of a large installation: 200 staff, 450 callers,
// 50 keypads and the areas they use, on the main window built off screen.
// Target: under 50 ms a reload.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>
#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bandcfg/forms/main_window.h"
#include "bandcfg/globals.h"
#include "bandcfg/wristband_capacity.h"
#include "common/language.h"
#include "tests/support/program_folder.h"

using namespace bandcfg;

namespace {

constexpr int StaffCount = 200;
constexpr int AreaCount = 90;
// Matches the store's caller limit, which is the number of text pairing slots.
constexpr int CallerCount = TextPairingSlots;
constexpr int KeypadCount = 50;

// Throws with SQLite's message, freeing that message first, so a failed insert stops the setup.
void run(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

void fillStore(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // One transaction, so the more than 700 inserts commit together.
    run(db, "begin");
    for (int i = 1; i <= StaffCount; ++i) {
        std::string n = std::to_string(i);
        run(db, "insert into STUFF_Table values('护士" + n + "','" + n + "','N" + n + "','女','夜班','')");
    }
    for (int i = 1; i <= AreaCount; ++i) run(db, "insert into Area_Table values('病房" + std::to_string(i) + "')");
    for (int i = 1; i <= CallerCount; ++i) {
        // Wraps around the areas and staff: i = 90 gives area 1 and pager 91.
        std::string area = std::to_string(1 + i % AreaCount);
        std::string pager = std::to_string(1 + i % StaffCount);
        char id[9];
        // Seven hex digits then "0", in 9 bytes with the terminator: i = 1 gives "01000010".
        snprintf(id, sizeof id, "%07X0", 0x100000 + i);
        run(db, "insert into Call_Table values('病房" + area + "','" + id + "','护士" + pager + "','" + pager + "')");
    }
    for (int i = 1; i <= KeypadCount; ++i) {
        std::string n = std::to_string(i);
        run(db, "insert into KB_Table values('" + n + "','键盘" + n + "')");
    }
    run(db, "commit");
    sqlite3_close(db);
}

void BM_ReloadAllLists(benchmark::State& state) {
    // Uses the window that main builds; the benchmarks run only while it exists.
    TForm1& form = *Form1;
    for (auto _ : state) form.ReloadAllLists();
    // Rows in the four lists after the last reload.
    state.counters["rows"] = form.ListView1->rowCount() + form.ListView4->rowCount() + form.ListView2->rowCount() +
                             form.ListView3->rowCount();
}
BENCHMARK(BM_ReloadAllLists)->Unit(benchmark::kMillisecond);

// The same, with the window's pending layout and paint of the staff tab done,
// as the user waits for them.
void BM_ReloadAllListsAndRepaint(benchmark::State& state) {
    TForm1& form = *Form1;
    for (auto _ : state) {
        form.ReloadAllLists();
        // Runs the pending layout; repaint then paints the staff list at once instead of queueing
        // it.
        QApplication::processEvents();
        form.ListView1->viewport()->repaint();
    }
}
BENCHMARK(BM_ReloadAllListsAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Overwrite flag 0 keeps a platform that is already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    testsupport::ProgramFolder folder;
    bandcfg::ResetProgramState();
    {
        // The store exists only after the window is built, so it is filled after this line and not
        // before.
        TForm1 form;  // creates the store
        fillStore(folder.store());
        // Shown so that layout and paint take place during the repaint benchmark.
        form.show();
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    // Runs after the window is destroyed, leaving no program state for later code in the process.
    bandcfg::ResetProgramState();
    return 0;
}
