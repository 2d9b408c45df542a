// The host's log, script files and resources.
#pragma once

#include <cstdint>

#include "host/IResObject.h"
#include "host/Slots.h"

class IBitmap;

class ILogSink {
 public:
  KH_RESERVED_SLOT(0)
  KH_RESERVED_SLOT(1)
  KH_RESERVED_SLOT(2)
  // 3: shows one line. colour is 0xRRGGBB; the module passes 9, 0, 1, 1 for the other four.
  virtual void Write(const char* text, uint32_t colour, int channel, int flags, int show,
                     int keep) = 0;

 protected:
  ~ILogSink() = default;
};

// An open script file. Its nodes live as long as the file; the host owns both.
class IScript {
 public:
  KH_RESERVED_SLOT(0)
  KH_RESERVED_SLOT(1)
  KH_RESERVED_SLOT(2)
  KH_RESERVED_SLOT(3)
  virtual IResObject* GetNode(int id) = 0;  // 4: the top-level node with that id, or null

 protected:
  ~IScript() = default;
};

class IScriptLoader {
 public:
  KH_RESERVED_SLOT(0)
  KH_RESERVED_SLOT(1)
  // 2: opens a script file by its game path ("Data\Scp\ClanWnd.res"). Null when the file is
  // missing, cannot be read, or the pass key is not the file's.
  virtual IScript* Open(const char* path, int flags, const char* passKey) = 0;

 protected:
  ~IScriptLoader() = default;
};

enum : int { kResourceTypeClanIcon = 17 };

class IResource {
 public:
  KH_RESERVED_SLOT(0)
  KH_RESERVED_SLOT(1)
  KH_RESERVED_SLOT(2)
  KH_RESERVED_SLOT(3)
  KH_RESERVED_SLOT(4)
  KH_RESERVED_SLOT(5)
  KH_RESERVED_SLOT(6)
  KH_RESERVED_SLOT(7)
  KH_RESERVED_SLOT(8)
  KH_RESERVED_SLOT(9)
  KH_RESERVED_SLOT(10)
  KH_RESERVED_SLOT(11)
  KH_RESERVED_SLOT(12)
  KH_RESERVED_SLOT(13)
  KH_RESERVED_SLOT(14)
  KH_RESERVED_SLOT(15)
  KH_RESERVED_SLOT(16)
  KH_RESERVED_SLOT(17)
  KH_RESERVED_SLOT(18)
  KH_RESERVED_SLOT(19)
  KH_RESERVED_SLOT(20)
  KH_RESERVED_SLOT(21)
  virtual IBitmap* GetBitmap() = 0;  // 22: owned by the resource manager

 protected:
  ~IResource() = default;
};

class IResourceManager {
 public:
  // 0: the resource of that type and key, or null. Clan icons: type 17, a 4-byte icon id.
  virtual IResource* Get(int type, const void* key, int keyLength) = 0;

 protected:
  ~IResourceManager() = default;
};
