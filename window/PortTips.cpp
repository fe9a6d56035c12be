#include "window/PortTips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QWidget>

#include "platform/core/DataFolder.h"
#include "platform/core/Language.h"
#include "platform/core/PathBytes.h"

namespace {

QString StateText(TPortState state) {
    switch (state) {
        case TPortState::Free:
            return QCoreApplication::translate("PortTips", "使用できます");
        case TPortState::InUse:
            return QCoreApplication::translate("PortTips", "他のプログラムが使用中です");
        case TPortState::NoPermission:
            return QCoreApplication::translate("PortTips", "開く権限がありません");
        case TPortState::NoDevice:
            break;
    }
    return QCoreApplication::translate("PortTips", "デバイスがありません");
}

// A device name as the user can read it, by the rule of every name shown. The
// Japanese system font draws the backslash of Windows' device names as a yen
// sign: right for a Japanese reader, a puzzle in the English window, where the
// names take a font that every Windows has and that draws a backslash.
QString Readable(const std::string& name) {
    const QString text = ReadablePath(name).toHtmlEscaped();
#ifdef _WIN32
    if (WindowLanguage(QLocale::system().uiLanguages()) == TLanguage::English)
        return QStringLiteral("<span style=\"font-family:Tahoma\">%1</span>").arg(text);
#endif
    return text;
}

class TPortTipsFilter : public QObject {
  public:
    TPortTipsFilter(QWidget* box, int portCount) : QObject(box), portCount_(portCount) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            static_cast<QWidget*>(watched)->setToolTip(PortTipsText(Survey()));
        }
        return false;  // the standard handling shows it
    }

  private:
    // Without the program's folder no port is opened (its link could not be
    // found), so none is shown as usable either.
    std::vector<TPortSurvey> Survey() const {
        if (const std::optional<std::string> folder = DataFolder())
            return SurveyComPorts(portCount_, *folder);
        std::vector<TPortSurvey> none;
        for (int n = 1; n <= portCount_; ++n) none.push_back({n, {}, false, TPortState::NoDevice});
        return none;
    }

    int portCount_;
};

}  // namespace

void ShowPortTipsOn(QWidget* portBox, int portCount) {
    portBox->installEventFilter(new TPortTipsFilter(portBox, portCount));
}

QString PortTipsText(const std::vector<TPortSurvey>& survey) {
    QStringList lines;
    for (const TPortSurvey& port : survey) {
        QString line = QStringLiteral("COM%1").arg(port.number);
        if (!port.name.empty())
            line += QStringLiteral(" → ") + Readable(port.name);
        if (port.pinned)
            line = QCoreApplication::translate("PortTips", "%1（ports/COM%2）")
                       .arg(line, QString::number(port.number));
        // The separator follows the language: a full-width colon in Japanese.
        lines << QCoreApplication::translate("PortTips", "%1：%2").arg(line, StateText(port.state));
    }
#ifdef _WIN32
    // The list ends at COM8, the window's last port.
    lines << QString()
          << QCoreApplication::translate(
                 "PortTips",
                 "COM9 以上のポートは kestrune-cli の --port で使えます。\r\n"
                 "この画面で使うには、デバイス マネージャーで\r\n"
                 "ポート番号を COM1～COM8 に変えてください。")
                 .toHtmlEscaped()
                 .replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
#endif
    return QStringLiteral("<p style='white-space:pre'>") + lines.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}
