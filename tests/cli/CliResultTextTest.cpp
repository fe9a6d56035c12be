// The result texts are for people: another wording changes what kestrune-cli
// shows, never its exit code nor its JSON code.
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTranslator>
#include <atomic>

#include "cli/CliFixture.h"
#include "link/LinkTexts.h"

namespace {

using namespace clitest;

#ifndef _WIN32
// Words each result text afresh at every call, numbered: a text compared with
// another translation of itself no longer matches it.
class TOddLinkTexts : public QTranslator {
  public:
    // A null string for any other context makes Qt go on to the next translator and in the end to
    // the source text, so only the link's result texts change.
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "LinkTexts") != 0)
            return {};
        // The number goes in first and the source text second, so a "%1" inside a source text
        // would not be replaced. The first call gives "odd 1: " and the text, the second "odd 2: "
        // and the text.
        return QStringLiteral("odd %1: %2").arg(++calls_).arg(QString::fromUtf8(source));
    }
    // The base class calls a translator without a loaded file empty; this one has no file but does
    // give texts.
    bool isEmpty() const override { return false; }

  private:
    // Mutable because translate() is const, atomic so that calls from several threads still get
    // different numbers.
    mutable std::atomic<int> calls_{0};
};

struct TextCase {
    const char* name;
    Fault fault;
    Role role;
    std::vector<std::string> args;
    int exitCode;
    const char* code;  // empty on success
    const char* text;  // the result text, untranslated
};

// GoogleTest finds this by its name and argument type and shows the case's name in place of a dump
// of its bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class CliResultText : public CliFixture, public ::testing::WithParamInterface<TextCase> {};

// Runs each exchange twice, with the normal texts and with the odd ones. Exit code and JSON code
// must be equal in both passes, which fails if the program ever decides by comparing result texts.
TEST_P(CliResultText, CodesStayWhileTheShownTextFollowsItsTranslation) {
    const TextCase& c = GetParam();
    const QString source = QString::fromUtf8(c.text);
    // Escaped because a result text may hold characters with a meaning in a pattern, and anchored
    // at both ends so that nothing but the number may be added.
    const QRegularExpression odd(QStringLiteral("^odd \\d+: ") +
                                 QRegularExpression::escape(source) + QLatin1Char('$'));
    for (const bool oddTexts : {false, true}) {
        SCOPED_TRACE(oddTexts ? "odd texts" : "the program's texts");
        // A fresh simulator for each pass, so that settings written or reset in the first pass are
        // not what the second one starts from.
        StartSim(c.fault, kOther, c.role);
        TOddLinkTexts translator;
        if (oddTexts)
            QCoreApplication::installTranslator(&translator);
        // Fetched only for the normal pass: with the odd texts another call would get another
        // number and could not equal the shown result, hence the pattern instead.
        const QString plain = oddTexts ? QString() : LinkText(c.text);
        // The command has to run inside this process, since the translator is installed in this
        // process's application object.
        const CliResult r = RunHere(Expand(c.args));
        if (oddTexts)
            QCoreApplication::removeTranslator(&translator);
        const QJsonObject json = QJsonDocument::fromJson(r.out.trimmed().toUtf8()).object();
        EXPECT_EQ(r.code, c.exitCode) << Show(r);
        // The default of -1 keeps a missing exitCode from passing as the 0 of a success.
        EXPECT_EQ(json.value("exitCode").toInt(-1), c.exitCode) << Show(r);
        const QJsonObject error = json.value("error").toObject();
        EXPECT_EQ(error.value("code").toString(), QString::fromLatin1(c.code)) << Show(r);
        const QString result = json.value("result").toString();
        if (oddTexts) {
            EXPECT_TRUE(odd.match(result).hasMatch()) << Show(r);
        } else {
            EXPECT_EQ(result, plain) << Show(r);
        }
        // A failure's message quotes the result text as shown.
        if (*c.code) {
            // With the odd texts this includes the number, so the message must quote the very
            // string given as the result and not word it a second time.
            EXPECT_TRUE(error.value("message").toString().contains(result)) << Show(r);
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Exchanges, CliResultText,
    ::testing::Values(
        TextCase{"read", Fault::None, Role::Servo, {"read", "--port", "{dev}", "--json"},
                 0, "", kTextReadComplete},
        TextCase{"program", Fault::None, Role::Servo,
                 {"program", "{dir}/other.txt", "--port", "{dev}", "--json"}, 0, "", kTextWriteComplete},
        TextCase{"reset", Fault::None, Role::Servo, {"reset", "--port", "{dev}", "--json"},
                 0, "", kTextResetComplete},
        TextCase{"readNoAnswer", Fault::Unpowered, Role::Servo,
                 {"read", "--port", "{dev}", "--timeout", "300", "--json"}, 4, "no-answer", kTextCheckServo},
        TextCase{"readBadReply", Fault::WrongChecksum, Role::Servo,
                 {"read", "--port", "{dev}", "--json"}, 5, "bad-reply", kTextFailed},
        TextCase{"programRefused", Fault::Refusal, Role::Servo,
                 {"program", "{dir}/other.txt", "--port", "{dev}", "--json"}, 5, "bad-reply", kTextFailed},
        TextCase{"adapterReadNoAnswer", Fault::Silent, Role::AdapterSend,
                 {"read", "--port", "{dev}", "--adapter", "--timeout", "300", "--json"}, 4, "no-answer",
                 kTextCheckAdapter},
        TextCase{"adapterProgramNoAnswer", Fault::Silent, Role::AdapterRequest,
                 {"program", "{dir}/other.txt", "--port", "{dev}", "--adapter", "--timeout", "300",
                  "--json"}, 4, "no-answer", kTextCheckServo}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on
#endif

}  // namespace
