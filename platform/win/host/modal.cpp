// The observer of modal UI: none means a real user.
#include "platform/win/host/modal.h"

namespace host {
namespace {
ModalObserver* g_observer = nullptr;
}

void setModalObserver(ModalObserver* observer) { g_observer = observer; }
ModalObserver* modalObserver() { return g_observer; }

}  // namespace host
