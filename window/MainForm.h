#pragma once
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "link/LinkOutcome.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "settings/SettingsRules.h"

class TImage;
class TColorBtn;
class TRadioButton2;
class TPanel2;
class TBevel2;
class TComboBox2;
class TEdit2;
class TCommX;
class TForm1;

// A numeric row of the parameter area: its controls, its range, its setter and
// the record's value it shows.
struct TNumericRow {
    TPanel2* panel = nullptr;
    TLabel* label = nullptr;
    TColorBtn* dec = nullptr;
    TEdit2* edit = nullptr;
    TColorBtn* inc = nullptr;
    int least = 0, greatest = 0;
    void (TForm1::*apply)(int) = nullptr;
    int (*stored)(const TExServo&) = nullptr;
    // What Up reads from a box that holds no number, and whether the box still
    // sees an arrow key that stepped.
    int upFallback = -1;
    bool consumesStep = false;
};

// The program's one window.
class TForm1 : public TForm, public ISettingsSetters {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The settings record, created by FormCreate and freed by FormDestroy.
    TExServo& Servo() { return *ExServo; }

    // Parameter area.
    TLabel* Label14 = nullptr;
    TBevel2* Bevel21 = nullptr;
    TPanel2 *StretchPanel = nullptr, *SpeedPanel = nullptr, *PunchPanel = nullptr,
            *DeadBandPanel = nullptr, *DunpingPanel = nullptr, *FailSafePanel = nullptr,
            *LimitPanel = nullptr;
    TLabel *StretchLabel = nullptr, *SpeedLabel = nullptr, *PunchLabel = nullptr,
           *DeadBandLabel = nullptr, *DampingLabel = nullptr, *FailSafeLabel = nullptr,
           *LimitLabel = nullptr;
    std::array<TRadioButton2*, 3> stretchButtons{};
    std::array<TRadioButton2*, 3> speedButtons{};
    std::array<TRadioButton2*, 5> deadBandButtons{};
    std::array<TRadioButton2*, 2> dunpingButtons{};
    TColorBtn *PunchDec = nullptr, *PunchInc = nullptr, *FailSafeDec = nullptr,
              *FailSafeInc = nullptr, *LimitDec = nullptr, *LimitInc = nullptr;
    TEdit2 *PunchEdit = nullptr, *FailSafeEdit = nullptr, *LimitEdit = nullptr;

    // "Setting", "File" and "CommPort" groups.
    TLabel *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr,
           *Label13 = nullptr;
    TBevel *Bevel1 = nullptr, *Bevel2 = nullptr, *Bevel3 = nullptr;
    TColorBtn *ReadButton = nullptr, *WriteButton = nullptr, *AllResetButton = nullptr,
              *ColorBtn11 = nullptr, *ColorBtn10 = nullptr, *CloseButton = nullptr;
    TComboBox2* CommPortNumber = nullptr;
    TPanel* Panel1 = nullptr;
    TRadioButton2 *TargetButton1 = nullptr, *TargetButton2 = nullptr;
    TImage* Image1 = nullptr;

    // Explanation area.
    TLabel* Label15 = nullptr;
    TBevel* Bevel5 = nullptr;
    TImage *DefaultPicture = nullptr, *DunpingPicture = nullptr, *PulseSpeed = nullptr,
           *LimitPicture = nullptr, *PulseStretchPicture = nullptr, *DeadBandWidthPicture = nullptr,
           *PulsePunchPicture = nullptr;
    TStaticText* StaticText1 = nullptr;

    // Components that are not shown.
    TFileDialog OpenDialog1{TFileDialog::TKind::Open};
    TFileDialog SaveDialog1{TFileDialog::TKind::Save};
    std::unique_ptr<TCommX> CommX1;

    // Lifecycle.
    void FormCreate(QObject* Sender);
    // Writes the last settings and frees the record; once only, at the latest
    // when the window is destroyed.
    void FormDestroy(QObject* Sender);
    // Whether FormDestroy wrote the last-settings file.
    bool LastSettingsWritten() const { return lastSettingsWritten_; }

    // Setters: the one way values from outside the editors reach the record.
    void ApplyStretch(int value) override;
    void ApplySpeed(int value) override;
    void ApplyPunch(int value) override;
    void ApplyDeadBand(int value) override;
    void ApplyDamping(int value) override;
    void ApplyProtectionTimer(int value) override;
    void ApplyLimit(int index) override;
    void ApplyLimitPair(int high, int low) override;

    // Parameter rows.
    void StretchButton1Click(QObject* Sender);
    void SpeedButton1Click(QObject* Sender);
    void DeadBandButton1Click(QObject* Sender);
    void DunpingButton1Click(QObject* Sender);
    void PunchDecClick(QObject* Sender);
    void PunchIncClick(QObject* Sender);
    void FailSafeDecClick(QObject* Sender);
    void FailSafeIncClick(QObject* Sender);
    void LimitDecClick(QObject* Sender);
    void LimitIncClick(QObject* Sender);
    void PunchEditKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void FailSafeEditKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void LimitEditKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void PunchEditKeyPress(QObject* Sender, char16_t& Key);
    void FailSafeEditKeyPress(QObject* Sender, char16_t& Key);
    void LimitEditKeyPress(QObject* Sender, char16_t& Key);
    void PunchEditMouseLeave(QObject* Sender);
    void FailSafeEditMouseLeave(QObject* Sender);
    void LimitEditMouseLeave(QObject* Sender);

    // Explanation panel.
    void ShowExplanation(int pictureIndex, int textIndex);
    void ResetRowColors();
    void HighlightStretchRow();
    void HighlightSpeedRow();
    void HighlightPunchRow();
    void HighlightDeadBandRow();
    void HighlightDampingRow();
    void HighlightProtectionTimerRow();
    void HighlightLimitRow();
    void StretchButton1Enter(QObject* Sender);
    void StretchButton1MouseEnter(QObject* Sender);
    void SpeedButton1Enter(QObject* Sender);
    void SpeedButton1MouseEnter(QObject* Sender);
    void PunchEditEnter(QObject* Sender);
    void PunchEditMouseEnter(QObject* Sender);
    void DeadBandButton1Enter(QObject* Sender);
    void DeadBandButton1MouseEnter(QObject* Sender);
    void DunpingButton1Enter(QObject* Sender);
    void DunpingButton1MouseEnter(QObject* Sender);
    void FailSafeEditEnter(QObject* Sender);
    void FailSafeEditMouseEnter(QObject* Sender);
    void LimitEditEnter(QObject* Sender);
    void LimitEditMouseEnter(QObject* Sender);
    void ReadButtonMouseEnter(QObject* Sender);
    void WriteButtonEnter(QObject* Sender);
    void WriteButtonMouseEnter(QObject* Sender);
    void AllResetButtonEnter(QObject* Sender);
    void AllResetButtonMouseEnter(QObject* Sender);
    void ColorBtn11Enter(QObject* Sender);
    void ColorBtn11MouseEnter(QObject* Sender);
    void ColorBtn10Enter(QObject* Sender);
    void ColorBtn10MouseEnter(QObject* Sender);
    void CloseButtonEnter(QObject* Sender);
    void CloseButtonMouseEnter(QObject* Sender);
    void CommPortNumberEnter(QObject* Sender);
    void CommPortNumberMouseEnter(QObject* Sender);
    void TargetButton1Enter(QObject* Sender);
    void TargetButton1MouseEnter(QObject* Sender);
    void StretchButton1MouseLeave(QObject* Sender);

    // Files.
    void ColorBtn11Click(QObject* Sender);  // "Load"
    void ColorBtn10Click(QObject* Sender);  // "Save"
    void LoadLastSettings();
    void SaveLastSettings();
    void KeepUnreadableLastSettings(const std::string& path);

    // Link commands.
    // False when the port could not be opened; the warning has been shown.
    bool OpenSelectedPort();
    void ReadButtonClick(QObject* Sender);
    void WriteButtonClick(QObject* Sender);
    void AllResetButtonClick(QObject* Sender);

    // The rest of the window.
    void CloseButtonClick(QObject* Sender);
    void CommPortNumberCloseUp(QObject* Sender);
    void CommPortNumberKeyPress(QObject* Sender, char16_t& Key);

    // Row colours of the explanation panel, set by FormCreate.
    TColor HighlightColor = clLime;
    TColor NormalColor = clBtnFace;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void CreateControls();
    void BindHandlers();
    // Clears every handler BindHandlers set, so that nothing calls into the window
    // while its controls are being destroyed.
    void UnbindHandlers();
    void DrawAllPictures();
    // The logo and the icon at the window's device pixel ratio.
    void ShowFixedPictures();
    // The radio rows: check button value (1-based) or fall back to 1.
    template <std::size_t N>
    void ApplyRadioRow(std::array<TRadioButton2*, N>& buttons, std::int32_t& field, int value,
                       bool valid);
    template <std::size_t N>
    void StoreCheckedButton(std::array<TRadioButton2*, N>& buttons, std::int32_t& field);
    void ShowLimit(int index);
    void ShowNumericRow(const TNumericRow& row, int value);
    void StepRow(const TNumericRow& row, int delta);
    void RowKeyDown(const TNumericRow& row, int& key);
    void CommitRow(const TNumericRow& row);
    // Disables the whole window for a command; enabling gives the focus back.
    void SetFormEnabled(bool enabled);
    // The shared steps of the three commands around one exchange and its retries.
    void RunCommand(bool informAdapter, const std::function<TLinkOutcome()>& servoExchange,
                    const std::function<TLinkOutcome()>& adapterExchange);
    // After an exchange found its port gone: Abort and Retry until the port opens
    // afresh (true) or the user gives up (false); each failed open says why.
    bool ReopenRemovedPort();
    // A request to end the program while a command runs: the command ends as
    // Abort and then closes the window. False when no command runs.
    bool EndCommandForTermination();

    std::unique_ptr<TExServo> ExServo;
    TNumericRow punchRow_, failSafeRow_, limitRow_;
    std::vector<std::function<void()>> unbinders_;
    QPointer<QWidget> focusBeforeDisable_;
    bool commandRunning_ = false;
    // The last-settings file was there at start but could not be read.
    bool lastSettingsUnreadable_ = false;
    bool lastSettingsWritten_ = false;
    // The device pixel ratio the pictures were last drawn at.
    qreal picturesRatio_ = 1;
};

// The one window, while it exists.
extern TForm1* Form1;
