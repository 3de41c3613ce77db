// Small controls of the tests' own for dialog tests: a button (push, default push or auto
// radio by its style), a single-line edit and a text label, each answering WM_GETDLGCODE as
// the standard controls do.
#pragma once

#include "platform/win/win_types.h"

namespace testing_support {

inline constexpr const char* kTestButton = "TestButton";
inline constexpr const char* kTestEdit = "TestEdit";
inline constexpr const char* kTestText = "TestText";

// Registers the three classes once.
void registerTestControls();

}  // namespace testing_support
