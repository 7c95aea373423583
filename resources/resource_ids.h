/* Shared by wrax.rc and the C++ sources, so keep it plain C preprocessor. */
#ifndef WRAX_RESOURCE_IDS_H
#define WRAX_RESOURCE_IDS_H

#define IDI_WRAX 101 /* lowest id: Explorer shows it as the exe icon */
#define IDI_HELP 102
#define IDI_QUAKE2 103 /* icons rather than bitmaps to get transparency */
#define IDI_QUAKE3 104
#define IDI_WRAX_WARNING 105   /* the notification-area icon while a pass fails */
#define IDI_QUAKE2_MISSING 106 /* greyed emblems: no game program in the folder */
#define IDI_QUAKE2_FAILED 107  /* warning-marked emblems: a write failed */
#define IDI_QUAKE3_MISSING 108
#define IDI_QUAKE3_FAILED 109

#endif
