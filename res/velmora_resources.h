// Velmora's resource script as data: the string table, the main frame's menu,
// accelerators and icon, the dialog templates and the version block.
#pragma once

#include "platform/win/user/dialog.h"
#include "platform/win/user/resources.h"

#include <vector>

const std::vector<StringResource>& VelmoraStrings();
const std::vector<MenuItemResource>& VelmoraMainMenu();
const std::vector<AccelResource>& VelmoraAccelerators();
const IconResource& VelmoraIcon();
const VersionResource& VelmoraVersion();

const DialogTemplate& NextFormTemplate();
const DialogTemplate& AboutBoxTemplate();
const DialogTemplate& EditListTemplate();
const DialogTemplate& DisplayTemplate();

// All of it under its ids, as the program's module carries it.
const ResourceSet& VelmoraResources();
