// The resource and command ids of Velmora: menus, accelerators, icon, dialogs, controls and commands.
#pragma once

// Menu, accelerator table, icon and document string of the main frame.
#define IDR_MAINFRAME 2

// Dialog templates.
#define IDD_ABOUTBOX 100
#define IDD_EDIT_LIST 101
#define IDD_NEXT_FORM 104
#define IDD_DISPLAY 105

// The NEXT panel.
#define IDC_NEXT 141

// The wallpaper list editor.
#define IDC_WALLPAPER_LIST 108
#define IDC_DIR_LIST 115
#define IDC_ADD 129
#define IDC_DELETE 130
#define IDC_MOVE_UP 131
#define IDC_MOVE_DOWN 132
#define IDC_FILE_LIST 144
#define IDC_DRIVE_COMBO 146
#define IDC_SELECT_ALL 148

// The display options.
#define IDC_ORDER_SEQUENTIAL 133
#define IDC_ORDER_RANDOM 134
#define IDC_PLACE_CENTER 135
#define IDC_PLACE_TILE 136
#define IDC_PERIOD 137
#define IDC_AUTO_ON 138
#define IDC_AUTO_OFF 139
#define IDC_PERIOD_LABEL 140

// The About box.
#define IDC_VERSION_TEXT 126

// The program's own commands.
#define ID_WALLPAPER_EDIT_LIST 32770
#define ID_WALLPAPER_DISPLAY 32771
