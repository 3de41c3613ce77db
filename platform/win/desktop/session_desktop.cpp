#include "platform/win/desktop.h"

namespace host {

std::unique_ptr<Desktop> makeSessionDesktop() { return makePictureFileDesktop(); }

}  // namespace host
