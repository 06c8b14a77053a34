/* Kavrel plug-in contract: everything a plug-in or the host needs.
 *
 * A plug-in library exports _GetAudioFilePlugin@0 or _GetResourceFilePlugin@0
 * (stdcall, no arguments) returning a descriptor in its writable static data.
 * All fields are 32 bits in the 32-bit build; the 64-bit build keeps the
 * field order with pointer-sized pointers and handles. */
#ifndef KVL_PLUGIN_H
#define KVL_PLUGIN_H

#include "plugin/kvl_records.h"
#include "plugin/kvl_audio_plugin.h"
#include "plugin/kvl_resource_plugin.h"
#include "plugin/kvl_errors.h"
#include "plugin/kvl_progress_messages.h"

#endif
