#include "platform/dao/RowWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

// The rows a query cursor holds by position, checked against a plain map
// through the moves a cursor makes: down and up one row at a time, trims
// around the current row, jumps, rows dropped and written again.
namespace {

using dao::detail::RowWindow;

QVector<QVariant> rowOf(qsizetype position, int version = 0)
{
    return {QVariant(qlonglong(position)), QVariant(version)};
}

class Model {
public:
    void set(qsizetype position, const QVector<QVariant>& values)
    {
        window.set(position, values);
        if (held.count(position)) {
            held[position] = values;
        } else if (values.isEmpty()) {
        } else if (held.empty() || position == held.rbegin()->first + 1 || position == held.begin()->first - 1) {
            held[position] = values;
        } else {
            held.clear();
            held[position] = values;
        }
    }
    void drop(qsizetype position)
    {
        window.drop(position);
        if (held.count(position))
            held[position].clear();
    }
    void keepAround(qsizetype position, qsizetype reach)
    {
        window.keepAround(position, reach);
        for (auto it = held.begin(); it != held.end();)
            it = (it->first < position - reach || it->first > position + reach) ? held.erase(it) : std::next(it);
    }
    void check(qsizetype from, qsizetype to) const
    {
        ASSERT_EQ(window.size(), qsizetype(held.size()));
        for (qsizetype p = from; p <= to; ++p) {
            const auto it = held.find(p);
            ASSERT_EQ(window.holds(p), it != held.end()) << p;
            ASSERT_EQ(window.at(p), it == held.end() ? QVector<QVariant>() : it->second) << p;
        }
    }

    RowWindow window;
    std::map<qsizetype, QVector<QVariant>> held;
};

TEST(RowWindowTest, HoldsWhatAMapWouldThroughWalksTrimsAndJumps)
{
    Model m;
    constexpr qsizetype kReach = 50;
    // Down past the reach, as paging does: the front is let go as it goes.
    for (qsizetype p = 0; p < 400; ++p) {
        m.set(p, rowOf(p));
        m.keepAround(p, kReach);
    }
    m.check(-5, 420);
    // Back up past the first row held: each row read again lands in front.
    for (qsizetype p = 399; p >= 100; --p) {
        if (!m.window.holds(p))
            m.set(p, rowOf(p, 1));
        m.keepAround(p, kReach);
    }
    m.check(-5, 420);
    // A row dropped reads empty and is written again in its place; a row
    // written over keeps its place.
    m.drop(120);
    m.set(121, rowOf(121, 2));
    m.check(90, 160);
    m.set(120, rowOf(120, 3));
    m.check(90, 160);
    // Random moves of a cursor: one row on either side, a jump now and then.
    std::mt19937 random(7);
    qsizetype at = 120;
    for (int step = 0; step < 5000; ++step) {
        const int move = int(random() % 20);
        at = move == 0 ? qsizetype(random() % 1000) : at + (move % 2 ? 1 : -1);
        if (at < 0)
            at = 0;
        if (move == 1)
            m.drop(at);
        else if (!m.window.holds(at) || m.window.at(at).isEmpty())
            m.set(at, rowOf(at, step));
        m.keepAround(at, kReach);
        if (step % 250 == 0)
            m.check(at - 2 * kReach, at + 2 * kReach);
    }
    m.check(-5, 1100);
    // An empty row outside the run is not held; clear lets go of all.
    m.set(at + kReach + 10, {});
    m.check(at - 2 * kReach, at + 2 * kReach + 20);
    m.window.clear();
    EXPECT_EQ(m.window.size(), 0);
    EXPECT_TRUE(m.window.at(at).isEmpty());
}

} // namespace
