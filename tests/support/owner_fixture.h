// The fixture of tests of modal windows: a shown top-level window that owns them, with a
// child view that can hold the focus, both recording the messages they get.
#pragma once

#include "tests/support/host_fixture.h"
#include "tests/support/message_recorder.h"

namespace test {

class OwnerFixture : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        owner = CreateWindow(recordingClass(), "Velmora", WS_OVERLAPPEDWINDOW, 40, 40, 400, 300, nullptr, nullptr, nullptr,
                             nullptr);
        ShowWindow(owner, SW_SHOWNORMAL);
        view = CreateWindow(recordingClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, owner, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        DestroyWindow(owner);
        HostFixture::TearDown();
    }

    HWND owner = nullptr;
    HWND view = nullptr;
};

}  // namespace test
