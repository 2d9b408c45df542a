/*
 * Keeps resources in a map that owns them, each found by its type plus the raw bytes of its key.
 * Lookups hand out plain pointers, which last until the entry is replaced, removed or cleared.
 */
#include "sandbox/host/ResourceManager.h"

#include <cstring>

namespace sandbox {

namespace {

std::string KeyBytes(const void* key, size_t length) {
  // The explicit length keeps zero bytes inside a key, such as those of a small 4-byte id; an
  // empty key never touches the pointer.
  return length ? std::string(static_cast<const char*>(key), length) : std::string();
}

}  // namespace

IResource* ResourceManager::Get(int type, const void* key, int keyLength) {
  ++m_getCount;
  if (keyLength < 0 || (!key && keyLength > 0)) return nullptr;
  if (Fails(m_fails)) return nullptr;
  const auto found = m_resources.find(Key(type, KeyBytes(key, static_cast<size_t>(keyLength))));
  return found == m_resources.end() ? nullptr : found->second.get();
}

Resource* ResourceManager::Add(int type, const void* key, size_t keyLength, IBitmap* bitmap,
                               Resource::Release release) {
  if (!key && keyLength > 0) return nullptr;
  auto resource = std::make_unique<Resource>(bitmap, std::move(release));
  Resource* added = resource.get();
  // Replacing an entry destroys the old Resource, which runs its release function and ends the
  // pointers handed out for it.
  m_resources[Key(type, KeyBytes(key, keyLength))] = std::move(resource);
  return added;
}

bool ResourceManager::Remove(int type, const void* key, size_t keyLength) {
  if (!key && keyLength > 0) return false;
  return m_resources.erase(Key(type, KeyBytes(key, keyLength))) > 0;
}

Resource* ResourceManager::AddClanIcon(uint32_t iconId, IBitmap* bitmap,
                                       Resource::Release release) {
  return Add(kResourceTypeClanIcon, &iconId, sizeof iconId, bitmap, std::move(release));
}

bool ResourceManager::RemoveClanIcon(uint32_t iconId) {
  return Remove(kResourceTypeClanIcon, &iconId, sizeof iconId);
}

}  // namespace sandbox
