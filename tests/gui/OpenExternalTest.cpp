// OpenExternal hands its target to the desktop's handler for the target's kind; the test
// stands in for the handlers of web addresses and local files, so nothing is opened.

#include "shell/OpenExternal.h"

#include <QDesktopServices>
#include <QDir>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace tesselmo::testing {
namespace {

// QDesktopServices calls its handler by the method's name, which needs a QObject with Q_OBJECT and
// `open` declared as a slot taking one QUrl.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

class OpenExternalTest : public ::testing::Test {
protected:
    // Handlers are registered for the whole process, not for one test. Each scheme a case uses
    // must be listed here, or its target would reach the real desktop.
    void SetUp() override {
        for (const char* scheme : {"https", "http", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    }
    // The handlers point at `recorder`, a member of this fixture, so they are removed while it
    // still exists.
    void TearDown() override {
        for (const char* scheme : {"https", "http", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    UrlRecorder recorder;
};

TEST_F(OpenExternalTest, HandsWebAddressesAndPathsToTheDesktop) {
    struct Case {
        QString target;
        QUrl expected;
    };
    // A target without a web scheme counts as a path, and a relative one is completed from the
    // current directory before it becomes a file URL.
    const Case cases[] = {
        {"https://tesselmo.example.org/", QUrl("https://tesselmo.example.org/")},
        {"http://www.example.org/a?b=c#d", QUrl("http://www.example.org/a?b=c#d")},
        {"/tmp/a folder/file.txt", QUrl::fromLocalFile("/tmp/a folder/file.txt")},
        {"relative.txt", QUrl::fromLocalFile(QDir::current().absoluteFilePath("relative.txt"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        recorder.urls.clear();
        EXPECT_TRUE(OpenExternal(c.target));
        // The slot has already run when OpenExternal returns, so no event loop is needed.
        ASSERT_EQ(recorder.urls.size(), 1u);
        EXPECT_EQ(recorder.urls[0], c.expected);
    }
}

TEST_F(OpenExternalTest, AnEmptyTargetOpensNothingAndSaysSo) {
    EXPECT_FALSE(OpenExternal(QString()));
    EXPECT_TRUE(recorder.urls.empty());
}

} // namespace
} // namespace tesselmo::testing

#include "OpenExternalTest.moc"
