// The play window on SDL2: the loop's frame in a window of its real size, the tester's mouse,
// keys and text (with an input method's composition) fed to the loop.
//
// The frame is copied into a streaming texture only where it changed; the texture is shown again
// after a change and when the window is exposed. Between events the loop turns about 60 times a
// second, so the server's answers arrive on the next host tick as they would in the game.
#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/trellis/Drawing.h"
#include "host/trellis/XDesktop.h"
#include "sandbox/play/Play.h"
#include "sandbox/play/PlayConsole.h"
#include "sandbox/play/PlayFrame.h"
#include "sandbox/play/PlayInput.h"
#include "sandbox/play/PlayWindow.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

constexpr Uint32 kTurnMs = 15;  // the longest wait for an event before the loop turns

unsigned ModifiersOf(Uint16 mod) {
  unsigned modifiers = 0;
  if (mod & KMOD_SHIFT) modifiers |= kMouseFlagShift;
  if (mod & KMOD_CTRL) modifiers |= kMouseFlagControl;
  return modifiers;
}

int ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return kMouseButtonLeft;
    case SDL_BUTTON_RIGHT:
      return kMouseButtonRight;
    case SDL_BUTTON_MIDDLE:
      return kMouseButtonMiddle;
    default:
      return 0;
  }
}

// The key codes the loop takes (host/Win32.h's VK_*, the console's kKeyF*, digits and letters).
std::optional<unsigned> KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_END:
      return VK_END;
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return kKeyF1 + static_cast<unsigned>(key - SDLK_F1);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<unsigned>(key - SDLK_0);
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<unsigned>(key - SDLK_a);
  return std::nullopt;
}

// The SDL objects of one window, released in reverse order.
class Window {
 public:
  ~Window() {
    if (m_hand) SDL_FreeCursor(m_hand);
    if (m_arrow) SDL_FreeCursor(m_arrow);
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_video) SDL_Quit();
  }

  bool Open(const std::string& title, int width, int height, std::string* error) {
    m_video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!m_video) return Fail("SDL cannot start its video", error);
    // Without a display SDL falls back to drivers that show nothing, where nobody could play
    // or quit.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
      if (error) *error = "no display to open a window on (SDL's video driver: " + driver + ")";
      return false;
    }
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // Hidden until the renderer is made: making it may destroy the window and create another
    // (for OpenGL), and a window shown before that flashes on the screen and is gone.
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, SDL_WINDOW_HIDDEN);
    if (!m_window) return Fail("SDL cannot open a window", error);
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) return Fail("SDL has no renderer for the window", error);
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  width, height);
    if (!m_texture) return Fail("SDL cannot make the screen's texture", error);
    SDL_ShowWindow(m_window);
    m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    m_hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * height, 0xFF000000u);
    return true;
  }

  // The frame's changed rectangles into the texture.
  void Upload(IEasel* frame, const std::vector<RECT>& rects) {
    for (const RECT& rc : rects) {
      const int left = std::max(0, static_cast<int>(rc.left));
      const int top = std::max(0, static_cast<int>(rc.top));
      const int right = std::min(m_width, std::min(frame->GetWidth(), static_cast<int>(rc.right)));
      const int bottom =
          std::min(m_height, std::min(frame->GetHeight(), static_cast<int>(rc.bottom)));
      if (right <= left || bottom <= top) continue;
      for (int y = top; y < bottom; ++y) {
        const WPixel* from = frame->GetBits() + y * frame->GetPitch();
        Uint32* to = m_pixels.data() + static_cast<size_t>(y) * m_width;
        for (int x = left; x < right; ++x) {
          // The same widening of 5-6-5 to 8 bits as the pictures get.
          to[x] = 0xFF000000u | static_cast<Uint32>(from[x].Red()) << 16 |
                  static_cast<Uint32>(from[x].Green()) << 8 | static_cast<Uint32>(from[x].Blue());
        }
      }
      const SDL_Rect area{left, top, right - left, bottom - top};
      SDL_UpdateTexture(m_texture, &area,
                        m_pixels.data() + static_cast<size_t>(top) * m_width + left,
                        m_width * static_cast<int>(sizeof(Uint32)));
    }
  }

  void Present() {
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
  }

  void SetTitle(const std::string& title) {
    if (title == m_title) return;
    m_title = title;
    SDL_SetWindowTitle(m_window, title.c_str());
  }

  // The system's pointer, as the window under it asks; none while the pick mode draws its own.
  void SetPointer(bool picking, int cursor) {
    SDL_ShowCursor(picking ? SDL_DISABLE : SDL_ENABLE);
    SDL_Cursor* wanted = cursor == kCursorHand && m_hand ? m_hand : m_arrow;
    if (wanted && wanted != SDL_GetCursor()) SDL_SetCursor(wanted);
  }

  // Where an input method puts its candidates: beside the edit box that takes the text.
  void SetTextTarget(bool has, const RECT& rc) {
    if (has == m_hasTarget &&
        (!has || (rc.left == m_target.left && rc.top == m_target.top &&
                  rc.right == m_target.right && rc.bottom == m_target.bottom)))
      return;
    m_hasTarget = has;
    m_target = rc;
    if (!has) return;
    SDL_Rect area{static_cast<int>(rc.left), static_cast<int>(rc.top),
                  static_cast<int>(rc.right - rc.left), static_cast<int>(rc.bottom - rc.top)};
    SDL_SetTextInputRect(&area);
  }

 private:
  static bool Fail(const char* what, std::string* error) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return false;
  }

  bool m_video = false;
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  SDL_Cursor* m_arrow = nullptr;
  SDL_Cursor* m_hand = nullptr;
  int m_width = 0;
  int m_height = 0;
  std::vector<Uint32> m_pixels;
  std::string m_title;
  bool m_hasTarget = false;
  RECT m_target{0, 0, 0, 0};
};

// One event to the loop's input; answers whether the tester did something.
bool Feed(PlayInput& input, const SDL_Event& e, bool* quit, bool* exposed) {
  switch (e.type) {
    case SDL_QUIT:
      *quit = true;
      return false;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
        *exposed = true;
      }
      return false;
    case SDL_MOUSEMOTION:
      input.MouseMove(POINT{e.motion.x, e.motion.y}, ModifiersOf(SDL_GetModState()));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = ButtonOf(e.button.button);
      if (!button) return false;
      const POINT pt{e.button.x, e.button.y};
      const unsigned modifiers = ModifiersOf(SDL_GetModState());
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        input.MouseDown(button, pt, modifiers);
      } else {
        input.MouseUp(button, pt, modifiers);
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      const int delta = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      input.MouseWheel(delta, ModifiersOf(SDL_GetModState()));
      return true;
    }
    case SDL_KEYDOWN: {
      const std::optional<unsigned> key = KeyOf(e.key.keysym.sym);
      if (!key) return false;
      const unsigned modifiers = ModifiersOf(e.key.keysym.mod);
      // A console key held down does its command once.
      if (e.key.repeat && PlayConsole::CommandFor(*key, modifiers)) return false;
      input.KeyDown(*key, modifiers);
      return true;
    }
    case SDL_TEXTEDITING:
      input.Composition(e.edit.text);
      return true;
    case SDL_TEXTINPUT:
      input.Text(e.text.text);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool PlayWindowBuilt() { return true; }

}  // namespace sandbox

#if defined(__SANITIZE_ADDRESS__)
#define KH_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KH_LEAK_CHECKED 1
#endif
#endif

#if defined(KH_LEAK_CHECKED)
// SDL's video start opens the system's D-Bus, whose library keeps its global state to the end of
// the process (SDL leaves dbus_shutdown to the program, and no other part of it uses D-Bus); the
// sanitizer build's leak check is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace sandbox {

bool RunPlayWindow(PlayLoop& loop, std::string* error) {
  IEasel* frame = loop.Frame().Surface();
  if (!frame) {
    if (error) *error = "there is no frame to show";
    return false;
  }
  Window window;
  if (!window.Open(loop.Title(), frame->GetWidth(), frame->GetHeight(), error)) return false;
  SDL_StartTextInput();
  XDesktop* desktop = loop.Session().Desktop();
  bool quit = false;
  while (!quit && !loop.QuitAsked()) {
    bool input = false;
    bool exposed = false;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kTurnMs)) {
      input |= Feed(loop.Input(), event, &quit, &exposed);
      while (SDL_PollEvent(&event)) input |= Feed(loop.Input(), event, &quit, &exposed);
    }
    const std::vector<RECT> changed = loop.Turn(SDL_GetTicks(), input);
    window.SetTitle(loop.Title());
    window.SetPointer(loop.Session().Host().Ui().Picking(),
                      desktop ? desktop->GetCurrentCursor() : kCursorNormal);
    RECT target{0, 0, 0, 0};
    const bool hasTarget = loop.Input().TextTarget(&target);
    window.SetTextTarget(hasTarget, target);
    if (!changed.empty()) window.Upload(frame, changed);
    if (!changed.empty() || exposed) window.Present();
  }
  SDL_StopTextInput();
  return true;
}

}  // namespace sandbox
