// kestrune-cli and the window read and write the same settings files.
#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <optional>

#include "cli/CliFixture.h"
#include "controls/Edit2.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "window/MainForm.h"

using namespace clitest;

namespace {

// Makes the fixture's own directory the program folder and answers the file dialogs with chosen,
// so a test sets chosen before it clicks a load or save button.
class CliWindowFiles : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        SetProgramFolder(dir.path() + QLatin1Char('/'));
        // The lambda reads chosen when a dialog asks for it, not now, so a test can set the path
        // late. It captures this, which is why TearDown removes the hook before the fixture goes
        // away.
        TFileDialog::SetHook(
            [this](const TFileDialog&) -> std::optional<QString> { return chosen; });
    }
    void TearDown() override {
        TFileDialog::SetHook(nullptr);
        SetProgramFolder(QString());
        CliFixture::TearDown();
    }
    QString chosen;
};

TEST_F(CliWindowFiles, ReadOutputLoadsInTheWindow) {
    StartSim(Fault::None, kOther);
    const QString file = Path("from-cli.txt");
    const CliResult r = Run({QStringLiteral("read"), QStringLiteral("--port"), sim.DevicePath(),
                             QStringLiteral("-o"), file});
    ASSERT_EQ(r.code, 0) << Show(r);
    TForm1 form;
    chosen = file;
    form.ColorBtn11Click(nullptr);
    const TExServo& s = form.Servo();
    EXPECT_EQ((std::array{s.Stretch, s.Speed, s.Punch, s.DeadBand, s.Damping, s.ProtectionTimer,
                          s.LimitHigh, s.LimitLow}),
              (std::array{1, 2, 3, 4, 2, 5, 2000, 1000}));
    EXPECT_EQ(form.PunchEdit->text(), "3");
}

TEST_F(CliWindowFiles, WindowSaveProgramsFromTheShell) {
    StartSim();
    const QString file = Path("from-window.txt");
    {
        TForm1 form;
        form.ApplyPunch(8);
        form.ApplyStretch(2);
        form.ApplyLimit(12);
        chosen = file;
        form.ColorBtn10Click(nullptr);
    }
    const CliResult r =
        Run({QStringLiteral("program"), file, QStringLiteral("--port"), sim.DevicePath()});
    ASSERT_EQ(r.code, 0) << Show(r);
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nProgramming complete ("))) << Show(r);
    const SimSettings held = sim.Settings();
    EXPECT_EQ(held[servosim::kSimStretch], 2);
    EXPECT_EQ(held[servosim::kSimPunch], 8);
    EXPECT_EQ(held[servosim::kSimLimitHigh], 1820);
    EXPECT_EQ(held[servosim::kSimLimitLow], 1180);
}

}  // namespace
