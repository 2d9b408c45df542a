#include "sandbox/scenario/ControlGeometry.h"

#include "host/trellis/XDesktop.h"

namespace sandbox {

std::optional<POINT> MemberRowPoint(XDesktop*, int, std::string* why) {
  *why = "the member list cannot be reached yet";
  return std::nullopt;
}

std::optional<POINT> MemberRowPointByName(XDesktop*, const std::string&, std::string* why) {
  *why = "the member list cannot be reached yet";
  return std::nullopt;
}

std::optional<POINT> MenuItemPoint(XDesktop*, int, std::string* why) {
  *why = "menus cannot be reached yet";
  return std::nullopt;
}

}  // namespace sandbox
