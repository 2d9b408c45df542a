#include "tests/playwindow/XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

Display* Of(void* display) { return static_cast<Display*>(display); }

// The bits of a channel mask: where it starts and how wide it is, to widen it to 8 bits.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  int bits = 0;
  while (mask & 1) {
    mask >>= 1;
    ++bits;
  }
  const unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
  // A wider channel keeps its top 8 bits and a narrower one moves up with zeros below: mask 0xF800
  // gives shift 11 and 5 bits, so a full 31 becomes 248, not 255.
  return static_cast<uint8_t>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
}

// A program's windows come and go while the test looks at them (SDL makes and destroys some of
// its own on the way to the window it shows). Xlib's own handler ends the process on the first
// request that names a window already gone; this one lets the request fail, and the caller sees
// its failed status.
int PassOver(Display*, XErrorEvent*) { return 0; }

}  // namespace

XScreen::XScreen(const std::string& name) : m_display(XOpenDisplay(name.c_str())) {
  if (!m_display) return;
  XSetErrorHandler(PassOver);
  // The root's structure events tell which windows were mapped.
  XSelectInput(Of(m_display), DefaultRootWindow(Of(m_display)), SubstructureNotifyMask);
}

XScreen::~XScreen() {
  if (m_display) XCloseDisplay(Of(m_display));
}

bool XScreen::FindWindow(int width, int height) {
  if (!m_display) return false;
  Display* display = Of(m_display);
  Window root = DefaultRootWindow(display);
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return false;
  for (unsigned i = 0; i < count && !m_window; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable && attributes.width == width &&
        attributes.height == height) {
      int x = 0;
      int y = 0;
      Window child = 0;
      if (!XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child)) continue;
      m_window = children[i];
      m_origin = POINT{x, y};
    }
  }
  if (children) XFree(children);
  return m_window != 0;
}

int XScreen::WindowsMapped() {
  if (!m_display) return 0;
  Display* display = Of(m_display);
  XSync(display, False);
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != MapNotify || event.xmap.event != DefaultRootWindow(display)) continue;
    const Window window = event.xmap.window;
    if (std::find(m_mapped.begin(), m_mapped.end(), window) == m_mapped.end())
      m_mapped.push_back(window);
  }
  return static_cast<int>(m_mapped.size());
}

pictures::Picture XScreen::Grab() const {
  pictures::Picture picture;
  if (!m_display || !m_window) return picture;
  Display* display = Of(m_display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, m_window, &attributes)) return picture;
  XImage* image = XGetImage(display, m_window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return picture;
  picture.width = image->width;
  picture.height = image->height;
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      uint8_t* p = picture.rgb.data() + (static_cast<size_t>(y) * picture.width + x) * 3;
      p[0] = Channel(pixel, image->red_mask);
      p[1] = Channel(pixel, image->green_mask);
      p[2] = Channel(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);
  return picture;
}
