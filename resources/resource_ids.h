/* Shared by wrax.rc and the C++ sources, so keep it plain C preprocessor. */
#ifndef WRAX_RESOURCE_IDS_H
#define WRAX_RESOURCE_IDS_H

#define IDI_WRAX 101 /* lowest id: Explorer shows it as the exe icon */
#define IDI_HELP 102
#define IDI_QUAKE2 103 /* icons rather than bitmaps to get transparency */
#define IDI_QUAKE3 104
#define IDI_WARNING_SIGN 105 /* laid over an icon's corner while a pass or a write fails */

#endif
