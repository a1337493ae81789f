// Language switching. ApplyLanguage fills the texts and puts them
// on the menus, tool-button hints, caption and status panels 0 and 1.
#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "graphic_form.h"
#include "image_widget.h"
#include "language_captions.h"

namespace kerrow::ui {

QString CompanyPrefix(int language) {
  return language == kLanguageChinese ? QString::fromUtf8("澄岳 ") : QString("Tavira ");
}

QString OpenCaptionText(int language) {
  return CompanyPrefix(language) + "Kerrow    ";
}

QString RewriteSidePanel(const QString& s, const LanguageTexts& texts) {
  const qsizetype open = s.indexOf(" (");
  const QString suffix = open >= 0 ? s.mid(open) : QString();
  if (s.contains("Bottom") || s.contains(QString::fromUtf8("下視圖")))
    return texts[kTextBottomView] + suffix;
  if (s.contains("Top") || s.contains(QString::fromUtf8("上視圖")))
    return texts[kTextTopView] + suffix;
  return s;
}

QString RewriteModifierPanel(QString s, const LanguageTexts& texts) {
  QString t;
  auto dropThroughComma = [&s] {
    const qsizetype comma = s.indexOf(',');
    s = comma >= 0 ? s.mid(comma + 1) : QString();
  };
  if (s.contains("Mirror") || s.contains(QString::fromUtf8("左右鏡射"))) {
    t += texts[kTextMirror] + ",";
    dropThroughComma();
  }
  if (s.contains("Flip") || s.contains(QString::fromUtf8("上下翻轉"))) {
    t += texts[kTextFlip] + ",";
    dropThroughComma();
  }
  if (s.contains("Rotate") || s.contains(QString::fromUtf8("旋轉"))) {
    const qsizetype space = s.indexOf(' ');
    if (space >= 0) s = s.mid(space);
    const qsizetype comma = s.indexOf(',');
    t += texts[kTextRotate] + (comma >= 0 ? s.left(comma + 1) : s);
    dropThroughComma();
  }
  if (s.contains("Rate") || s.contains(QString::fromUtf8("比率"))) {
    const qsizetype eq = s.indexOf('=');
    if (eq >= 0) s = s.mid(eq);
    t += texts[kTextRate] + s;
  }
  return t;
}

void TGraphicForm::EnglishItemClick() {
  state_->Checks.EnglishItem = true;
  state_->Checks.ChineseItem = false;
  MirrorState();
  ApplyLanguage(kLanguageEnglish);
}

void TGraphicForm::ChineseItemClick() {
  state_->Checks.ChineseItem = true;
  state_->Checks.EnglishItem = false;
  MirrorState();
  ApplyLanguage(kLanguageChinese);
}

void TGraphicForm::ApplyLanguage(int language) {
  KerrowState& s = *state_;
  if (language == kLanguageEnglish || language == kLanguageChinese) {
    SetLanguageTexts(s.Texts, language);
    QString caption = windowTitle();
    const QString en = CompanyPrefix(kLanguageEnglish);
    const QString zh = CompanyPrefix(kLanguageChinese);
    if (caption.startsWith(en))
      caption = CompanyPrefix(language) + caption.mid(en.size());
    else if (caption.startsWith(zh))
      caption = CompanyPrefix(language) + caption.mid(zh.size());
    else
      caption = CompanyPrefix(language) + caption;
    setWindowTitle(caption);
  }
  const LanguageTexts& t = s.Texts;

  FileMenuItem->setTitle(t[kTextFile]);
  OpenItem->setText(t[kTextOpen]);
  SavetobeInitialStateItem->setText(t[kTextSaveToBeInitialState]);
  ExitItem->setText(t[kTextExit]);
  ViewMenuItem->setTitle(t[kTextView]);
  ShowPinMapItem->setText(t[kTextShowPinMap]);
  ShowNailMapItem->setText(t[kTextShowNailMap]);
  ShowPinNailMapItem->setText(t[kTextShowPinNailMap]);
  ShowHidePartNameItem->setText(t[kTextShowHidePartName]);
  ShowHideNailNumberItem->setText(t[kTextShowHideNailNumber]);
  ClearSelectItem->setText(t[kTextClearSelect]);
  FindMenuItem->setTitle(t[kTextFind]);
  FindNailByNailNumberItem->setText(t[kTextFindNailByNailNumber]);
  FindNailByNetNameItem->setText(t[kTextFindNailByNetName]);
  FindComponentPartItem->setText(t[kTextFindComponentPart]);
  FindComponentPinItem->setText(t[kTextFindComponentPin]);
  FindNetByNetNameItem->setText(t[kTextFindNetByNetName]);
  FindNetByNailNumberItem->setText(t[kTextFindNetByNailNumber]);
  MotionMenuItem->setTitle(t[kTextMotion]);
  MirrorItem->setText(t[kTextMirror]);
  RotateRightItem->setText(t[kTextRotateRight]);
  RotateLeftItem->setText(t[kTextRotateLeft]);
  FlipItem->setText(t[kTextFlip]);
  TopItem->setText(t[kTextTop]);
  BottomItem->setText(t[kTextBottom]);
  FitItem->setText(t[kTextFit]);
  ZoomInItem->setText(t[kTextZoomIn]);
  ZoomOutItem->setText(t[kTextZoomOut]);
  MoveUpItem->setText(t[kTextMoveUp]);
  MoveDownItem->setText(t[kTextMoveDown]);
  MoveLeftItem->setText(t[kTextMoveLeft]);
  MoveRightItem->setText(t[kTextMoveRight]);
  ClearInformationItem->setText(t[kTextClearInformation]);
  SetupMenuItem->setTitle(t[kTextSetup]);
  SetColorItem->setText(t[kTextSetColor]);
  LanguageMenuItem->setTitle(t[kTextLanguage]);
  ChineseItem->setText(t[kTextChinese]);
  EnglishItem->setText(t[kTextEnglish]);

  OpenTB->setToolTip(t[kTextOpen] + "(Alt+O)");
  ExitTB->setToolTip(t[kTextExit] + "(Esc)");
  MirrorTB->setToolTip(t[kTextMirror] + "(M)");
  RotateRightTB->setToolTip(t[kTextRotateRight] + "(R)");
  RotateTB->setToolTip(t[kTextRotateLeft] + "(L)");
  FlipTB->setToolTip(t[kTextFlip] + "(F)");
  TopTB->setToolTip(t[kTextTop] + "(T)");
  BottomTB->setToolTip(t[kTextBottom] + "(B)");
  FitTB->setToolTip(t[kTextFit] + "(Home)");
  IncreaseTB->setToolTip(t[kTextZoomIn] + "(+)");
  DecreaseTB->setToolTip(t[kTextZoomOut] + "(-)");
  MoveUpTB->setToolTip(t[kTextMoveUp] + "(Up)");
  MoveDownTB->setToolTip(t[kTextMoveDown] + "(Down)");
  MoveLeftTB->setToolTip(t[kTextMoveLeft] + "(Left)");
  MoveRightTB->setToolTip(t[kTextMoveRight] + "(Right)");

  s.StatusPanels[0] = RewriteSidePanel(s.StatusPanels[0], t);
  s.StatusPanels[1] = RewriteModifierPanel(s.StatusPanels[1], t);
  MirrorState();
  update();
}

}  // namespace kerrow::ui
