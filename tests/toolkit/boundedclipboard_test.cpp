// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard's text read up to a bound: another program's text larger
// than the bound is refused without being fetched, one within it comes back
// whole, and no owner means no text. Runs on the xcb platform under a
// private X server; xclip owns the clipboard.
#include "toolkit/desktop/boundedclipboard.h"

#include "support/sanitizer.h"

#include <QByteArray>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kLimit = 1u << 20;

// The most this process's memory has ever been, in kB.
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

bool clipboardOwned()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const char name[] = "CLIPBOARD";
    xcb_intern_atom_reply_t* a =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    xcb_get_selection_owner_reply_t* owner =
        a ? xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a->atom), nullptr) : nullptr;
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    std::free(a);
    xcb_disconnect(c);
    return owned;
}

}  // namespace

class BoundedClipboardTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> owner_;

    // A file of `bytes` bytes, written in pieces so that this process never
    // holds it.
    QString file(const char* name, std::size_t bytes, const QByteArray& head = {})
    {
        const QString path = dir_.filePath(QString::fromLatin1(name));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        out.write(head);
        const QByteArray piece(64 * 1024, 'a');
        for (std::size_t left = bytes - static_cast<std::size_t>(head.size()); left > 0;) {
            const std::size_t n = std::min<std::size_t>(left, static_cast<std::size_t>(piece.size()));
            out.write(piece.constData(), static_cast<qint64>(n));
            left -= n;
        }
        return path;
    }

    // Another program owns the clipboard with the file's bytes as its text.
    bool ownedByXclip(const QString& path)
    {
        drop();
        owner_ = std::make_unique<QProcess>();
        owner_->start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                QStringLiteral("-quiet"), QStringLiteral("-i"), path});
        QElapsedTimer waited;
        waited.start();
        while (!clipboardOwned() && waited.elapsed() < 5000)
            QTest::qWait(20);
        return clipboardOwned();
    }

    void drop()
    {
        if (!owner_)
            return;
        owner_->kill();
        owner_->waitForFinished(5000);
        owner_.reset();
        QElapsedTimer waited;
        waited.start();
        while (clipboardOwned() && waited.elapsed() < 5000)
            QTest::qWait(20);
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the xcb platform (run through on_x_server.sh)");
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            QSKIP("xclip is not installed (Debian package xclip)");
        QVERIFY(dir_.isValid());
    }
    void cleanup() { drop(); }

    // First, before another program's time of taking the clipboard is
    // later than the last this process heard of.
    void ownTextIsRead()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("1: Club Brugge"));
        QCOMPARE(toolkit::clipboardTextUpTo(kLimit).value_or(QStringLiteral("(none)")),
                 QStringLiteral("1: Club Brugge"));
        QCOMPARE(toolkit::clipboardTextUpTo(4), std::optional<QString>());
        QGuiApplication::clipboard()->clear();
    }

    void noOwnerIsNoText()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!clipboardOwned(), 5000);
        const std::optional<QString> text = toolkit::clipboardTextUpTo(kLimit);
        QVERIFY(text.has_value());
        QVERIFY(text->isEmpty());
    }

    void textWithinTheBoundComesBackWhole_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qsizetype>("bytes");
        const QByteArray names = QByteArrayLiteral(
            "1: Saint-\xc3\x89tienne\n2: \xd0\x94\xd0\xb8\xd0\xbd\xd0\xb0\xd0\xbc\xd0\xbe\n");
        QTest::newRow("short") << names << names.size();
        QTest::newRow("exactly the bound") << names << static_cast<qsizetype>(kLimit);
    }
    void textWithinTheBoundComesBackWhole()
    {
        QFETCH(QByteArray, head);
        QFETCH(qsizetype, bytes);
        const QString path = file("within", static_cast<std::size_t>(bytes), head);
        QVERIFY(ownedByXclip(path));
        const std::optional<QString> text = toolkit::clipboardTextUpTo(kLimit);
        QVERIFY(text.has_value());
        QCOMPARE(text->size(), QString::fromUtf8(head).size() + (bytes - head.size()));
        QVERIFY(text->startsWith(QString::fromUtf8(head)));
        QCOMPARE(text->toUtf8().size(), bytes);
    }

    void largerTextIsRefusedWithoutFetchingIt_data()
    {
        QTest::addColumn<qsizetype>("bytes");
        QTest::newRow("one byte over") << static_cast<qsizetype>(kLimit + 1);
        QTest::newRow("20 MB") << static_cast<qsizetype>(20'000'000);
    }
    void largerTextIsRefusedWithoutFetchingIt()
    {
        QFETCH(qsizetype, bytes);
        const QString path = file("larger", static_cast<std::size_t>(bytes));
        QVERIFY(ownedByXclip(path));
        const long before = peakKb();
        QElapsedTimer took;
        took.start();
        const std::optional<QString> text = toolkit::clipboardTextUpTo(kLimit);
        QVERIFY(!text.has_value());
        // Fetched whole, 20 MB would be that much and twice again as a
        // QString. AddressSanitizer keeps freed memory aside, so there the
        // peak says nothing.
        if (!kAddressSanitizer)
            QVERIFY2(peakKb() - before < 8 * 1024,
                     qPrintable(QStringLiteral("peak grew by %1 kB").arg(peakKb() - before)));
        // Bounded waits, a second or two; not a measure of speed.
        QVERIFY2(took.elapsed() < 10000, qPrintable(QStringLiteral("took %1 ms").arg(took.elapsed())));
        // The owner still answers the next time.
        QCOMPARE(toolkit::clipboardTextUpTo(kLimit), std::optional<QString>());
    }
};

QTEST_MAIN(BoundedClipboardTest)
#include "boundedclipboard_test.moc"
