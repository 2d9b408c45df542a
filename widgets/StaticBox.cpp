/*
 * Shows scrolling text under an optional title by feeding a container child and painting the title
 * itself. Markup passes through normalising, line splitting and a trial parse before the real
 * parse fills the container, while plain text becomes items directly. Both routes share one text
 * colour and font, which ApplyTextStyle must hand to the parsers again after either changes.
 * SetWindowPos divides the rectangle between title, container and scroll bar, so a new title
 * height needs it to run again.
 */
#include "widgets/StaticBox.h"

#include <algorithm>
#include <cstring>

#include "SrcClient/Texts/GbkTexts.h"
#include "widgets/Markup.h"
#include "widgets/ScriptProps.h"
#include "widgets/SysScrollBar.h"
#include "widgets/WidgetMetrics.h"

namespace {

constexpr int kDefaultFontSize = 12;
constexpr int kFontCharset = 128;
constexpr int kScrollLineStep = 16;

// The title's height; nothing without a title font.
int FontHeightOf(ITTFont* font) { return widgetmetrics::FontHeightOf(font, 0); }

}  // namespace

// The children must exist before they are linked to each other and to the line parser. Wrapping
// starts on here, but LoadProperty turns it off when the node has no "autowrap".
StaticBox::StaticBox(XWindow* parent) : XWindow(parent) {
  m_container = new XItemContainer(this);
  m_container->SetAutoWrap(true);
  AddWindow(m_container);
  m_scrollBar = new XScrollBar(this);
  m_scrollBar->SetStyle(kScrollVertical);
  m_scrollBar->SetLineStep(kScrollLineStep);
  m_scrollBar->SetSize(SysScrollBarSize());
  AddWindow(m_scrollBar);
  m_container->SetScrollBar(m_scrollBar);
  m_lineParser.SetContainer(m_container);
  m_lineParser.RegisterTag("text", &m_tagParser);
  m_textFont = GetFont();
  m_titleFont = GetFont();
  ApplyTextStyle();
}

// Only fonts made by LoadFont are released. m_textFont and m_titleFont may instead be the window's
// own font, which this class does not release.
StaticBox::~StaticBox() {
  XFontCreate::ReleaseFont(m_ownTitleFont);
  XFontCreate::ReleaseFont(m_ownTextFont);
}

void StaticBox::ApplyTextStyle() {
  m_tagParser.SetDefaultColor(m_textColor);
  m_tagParser.SetDefaultFont(m_textFont);
  m_lineParser.SetPlainStyle(m_textColor, m_textFont);
}

bool StaticBox::InitParamList(long* values, int count) { return m_skin.Init(this, values, count); }

void StaticBox::LoadFont(IResObject* res, const char* sizeName, const char* nameName,
                         const char* boldName, ITTFont** own, ITTFont** used) {
  const int size = ReadIntProperty(res, sizeName, 0);
  const char* name = res->GetPropertyString(nameName);
  int bold = ReadIntProperty(res, boldName, -1);
  if (bold < -1 || bold > 1) bold = -1;  // only -1, 0 and 1 mean something
  const bool hasName = name != nullptr && *name != '\0';
  // One given property is enough, and the others take defaults: size 14 alone gives the default
  // face at 14 with bold -1, while bold 1 alone gives size 12. With none given, a font from an
  // earlier load stays in use.
  if (size != 0 || hasName || bold != -1) {
    ITTFont* font =
        XFontCreate::CreateFontA(hasName ? name : gbk::kDefaultFontName,
                                 size != 0 ? size : kDefaultFontSize, bold, 0, 0, 0, kFontCharset);
    // The new font is made before the old one goes, so a failed creation keeps the previous font.
    if (font != nullptr) {
      // Laid-out lines point at the text font: they go before the font they use is released.
      if (own == &m_ownTextFont && *own != nullptr && *own != font) m_container->Clear();
      XFontCreate::ReleaseFont(*own);
      *own = font;
    }
  }
  *used = *own != nullptr ? *own : GetFont();
}

bool StaticBox::LoadProperty(IResObject* res) {
  if (res == nullptr) return false;
  // Sizes are cut as script rectangles are: the layout adds them to the box's edges.
  m_container->SetMargin(ReadSizeProperty(res, "margin", 2));
  m_container->SetAutoWrap(ReadIntProperty(res, "autowrap", 0) != 0);
  ReadColorProperty(res, "forecolor", &m_textColor);
  LoadFont(res, "textFontSize", "textFontName", "textFontBold", &m_ownTextFont, &m_textFont);
  m_titleHeight = ReadSizeProperty(res, "titleheight", 0);
  ReadColorProperty(res, "titlecolor", &m_titleColor);
  LoadFont(res, "titleFontSize", "titleFontName", "titleFontBold", &m_ownTitleFont, &m_titleFont);
  // Must follow the text font's LoadFont, which may have released the font the parsers were last
  // given.
  ApplyTextStyle();
  // The rectangle is unchanged, but setting it again moves the children to fit the new title
  // height.
  const RECT rc = GetWindowRect();
  SetWindowPos(&rc);
  return true;
}

bool StaticBox::SetText(const char* text) {
  if (text == nullptr) return false;
  const int length = static_cast<int>(std::strlen(text));
  if (!IsTextMarkup(text, length)) return AddPlainText(text);
  std::string markup;
  if (!ConvertTextMarkup(text, length, &markup)) return false;
  // All or nothing: a text the parser refuses in any line leaves the view as it was, so that a
  // caller's plain-text fallback shows it once and not partly twice.
  const std::vector<std::string> lines = SplitMarkupLines(markup);
  if (!ParsesWhole(lines)) return false;
  for (const std::string& line : lines) {
    m_lineParser.ParseLine(line.c_str(), static_cast<int>(line.size()));
  }
  InvalidRect();
  return true;
}

bool StaticBox::ParsesWhole(const std::vector<std::string>& lines) {
  // The lines are tried on a container of their own, outside the window tree.
  XItemContainer trial;
  // The parser is only lent to the local container. A refused line therefore breaks out of the
  // loop instead of returning, so that the real container is put back before trial is destroyed.
  m_lineParser.SetContainer(&trial);
  bool parsed = true;
  for (const std::string& line : lines) {
    if (!m_lineParser.ParseLine(line.c_str(), static_cast<int>(line.size()))) {
      parsed = false;
      break;
    }
  }
  m_lineParser.SetContainer(m_container);
  return parsed;
}

bool StaticBox::AddPlainText(const char* text) {
  if (text == nullptr) return false;
  const char* line = text;
  for (;;) {
    // The piece after the last "\n" also becomes a line, even when empty: "a\nb\n" adds "a", "b"
    // and an empty line, and an empty text adds one empty line.
    const char* end = std::strchr(line, '\n');
    const int length =
        end != nullptr ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
    XItem* item = new XItemText(line, length, m_textColor, m_textFont);
    m_container->AddLine(&item, 1);
    if (end == nullptr) break;
    line = end + 1;
  }
  InvalidRect();
  return true;
}

// Title height, fonts and colours stay, so SetTitle works again at once.
void StaticBox::Clear() {
  m_container->Clear();
  m_titleText.clear();
  m_titleIcon = nullptr;
  InvalidRect();
}

// Sets the style for texts added later and asks for no repaint.
WPixel StaticBox::SetTextColor(WPixel color) {
  const WPixel previous = m_textColor;
  m_textColor = color;
  ApplyTextStyle();
  return previous;
}

WPixel StaticBox::ResetTextColor() { return SetTextColor(GetForeColor()); }

bool StaticBox::SetTitle(IBitmap* icon, const char* text) {
  if (m_titleHeight == 0) return false;
  m_titleIcon = icon;
  m_titleText = text != nullptr ? text : "";
  InvalidRect();
  return true;
}

void StaticBox::SetWindowPos(const RECT* rect) {
  if (rect == nullptr) return;
  XWindow::SetWindowPos(rect);
  const RECT& rc = GetWindowRect();
  // With a window of 0,0 to 200,100, title height 20 and a bar size of 16, the area is 3,23 to
  // 197,97, the bar starts at x 181 and the text ends there.
  RECT area{rc.left + 3, rc.top + 3 + m_titleHeight, rc.right - 3, rc.bottom - 3};
  // A window narrower than 6 would give a negative width. Raising right to left makes it 0, and
  // the bar width then becomes 0 too.
  if (area.right < area.left) area.right = area.left;
  if (area.bottom < area.top) area.bottom = area.top;
  const int barWidth = std::min<int>(m_scrollBar->GetSize(), area.right - area.left);
  const RECT bar{area.right - barWidth, area.top, area.right, area.bottom};
  const RECT text{area.left, area.top, area.right - barWidth, area.bottom};
  m_scrollBar->SetWindowPos(&bar);
  m_container->SetWindowPos(&text);
}

void StaticBox::OnEraseBkgnd(IEasel* easel, const RECT* rect) {
  // Draw also answers true when no skin values were accepted, so a box with a bitmap but no values
  // gets no background at all.
  if (!m_skin.Draw(this, easel)) XWindow::OnEraseBkgnd(easel, rect);
}

void StaticBox::OnDraw(IEasel* easel, const RECT* rect) {
  XWindow::OnDraw(easel, rect);
  if (easel != nullptr && m_titleHeight != 0) DrawTitle(easel);
}

void StaticBox::DrawTitle(IEasel* easel) {
  const RECT& rc = GetWindowRect();
  const RECT strip{rc.left + 3, rc.top + 3, rc.right - 3, rc.top + 3 + m_titleHeight - 2};
  // Title heights 1 and 2 leave no strip, since 2 is taken off, and draw nothing.
  if (strip.right <= strip.left || strip.bottom <= strip.top) return;
  int textX = strip.left + 3;
  if (m_titleIcon != nullptr) {
    const int flags = PrepareBitmapFlags(m_titleIcon);
    const int width = std::min<int>(m_titleIcon->GetWidth(), strip.right - strip.left - 6);
    const int height = std::min(m_titleIcon->GetHeight(), m_titleHeight - 2);
    if (flags >= 0 && width > 0 && height > 0) {
      m_titleIcon->Draw(easel, strip.left + 3, strip.top + 1, width, height, 0, 0, flags);
    }
    // The text moves right even if the icon could not be drawn. With strip.left 3 and a 16 wide
    // icon it starts at 25, without an icon at 6.
    textX = strip.left + 3 + std::max(0, width) + 3;
  }
  if (m_titleText.empty()) return;
  // The text sits on the strip's bottom edge: bottom 21 and font height 12 give top 9.
  const int textTop = strip.bottom - FontHeightOf(m_titleFont);
  easel->DrawString(m_titleFont, textX, textTop, m_titleText.c_str(), m_titleColor, &strip);
}
