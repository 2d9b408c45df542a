// The host's resource manager: resources found by (type, key bytes). Clan icons are type 17 with
// the icon id's 4 bytes as key, each holding a bitmap.
//
// Bitmaps are only stored and handed out, never looked into; whoever adds one may pass a release
// function that runs when the resource goes (removed, replaced, or the manager destroyed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "host/HostScripts.h"
#include "sandbox/host/HostFaults.h"

namespace sandbox {

class Resource final : public IResource {
 public:
  using Release = std::function<void(IBitmap*)>;

  Resource(IBitmap* bitmap, Release release) : m_bitmap(bitmap), m_release(std::move(release)) {}
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;
  ~Resource() {
    if (m_release) m_release(m_bitmap);
  }

  IBitmap* GetBitmap() override { return m_bitmap; }

 private:
  IBitmap* m_bitmap;
  Release m_release;
};

class ResourceManager final : public IResourceManager {
 public:
  ResourceManager() = default;
  ResourceManager(const ResourceManager&) = delete;
  ResourceManager& operator=(const ResourceManager&) = delete;
  ~ResourceManager() = default;

  // IResourceManager: null for an unknown (type, key), a null key or a negative length.
  IResource* Get(int type, const void* key, int keyLength) override;

  // Adds (or replaces) a resource; answers it.
  Resource* Add(int type, const void* key, size_t keyLength, IBitmap* bitmap,
                Resource::Release release = nullptr);
  bool Remove(int type, const void* key, size_t keyLength);

  // Clan icons: type 17, keyed by the id's 4 bytes in the machine's order (as the module passes
  // the address of its id).
  Resource* AddClanIcon(uint32_t iconId, IBitmap* bitmap, Resource::Release release = nullptr);
  bool RemoveClanIcon(uint32_t iconId);

  // A failing host: when the hook says so, Get finds nothing.
  void SetFailure(FaultHook fails) { m_fails = std::move(fails); }

  size_t Count() const { return m_resources.size(); }
  int GetCount() const { return m_getCount; }  // calls of Get, found or not
  void Clear() { m_resources.clear(); }

 private:
  using Key = std::pair<int, std::string>;

  std::map<Key, std::unique_ptr<Resource>> m_resources;
  int m_getCount = 0;
  FaultHook m_fails;
};

}  // namespace sandbox
