// How fast a command finds its handler through the routing of a single-document program:
// the view's maps, the document's, the frame's and the application's, in that order.
#include "tests/support/framework_app.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace test;

// The objects of a running program, without their windows: routing needs none.
struct Program {
    Program() {
        pDoc.reset(static_cast<CDocument*>(RUNTIME_CLASS(CTestDoc)->CreateObject()));
        pView.reset(static_cast<CView*>(RUNTIME_CLASS(CTestView)->CreateObject()));
        pFrame.reset(static_cast<CFrameWnd*>(RUNTIME_CLASS(CTestFrame)->CreateObject()));
        pView->m_pDocument = pDoc.get();
        pFrame->SetActiveView(pView.get());
    }
    ~Program() { pView->m_pDocument = nullptr; }

    CTestApp app;
    std::unique_ptr<CDocument> pDoc;
    std::unique_ptr<CView> pView;
    std::unique_ptr<CFrameWnd> pFrame;
};

// Every map on the way is searched and none has the command.
void BM_RouteUnhandledCommand(benchmark::State& state) {
    Program program;
    for (auto _ : state) benchmark::DoNotOptimize(program.pFrame->OnCmdMsg(ID_TEST_NONE, CN_COMMAND, nullptr, nullptr));
}
BENCHMARK(BM_RouteUnhandledCommand);

// The last target, the application, has it.
void BM_RouteToTheApplication(benchmark::State& state) {
    Program program;
    for (auto _ : state) {
        benchmark::DoNotOptimize(program.pFrame->OnCmdMsg(ID_TEST_APP, CN_COMMAND, nullptr, nullptr));
        log().clear();
    }
}
BENCHMARK(BM_RouteToTheApplication);

}  // namespace
