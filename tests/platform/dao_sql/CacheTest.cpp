/*
 * Translates fifty distinct statements on one thread to get the reference answers, then has eight
 * threads translate the same statements at once and compares each result with its reference.
 */
#include "platform/dao/sql/Translate.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Many threads translating overlapping texts all get the single-threaded
// answer.
TEST(CacheTest, IsSafeAcrossThreads)
{
    auto text = [](int i) { return QStringLiteral("SELECT * FROM t WHERE Code = 'C%1' AND Nom LIKE 'a*'").arg(i % 50); };
    std::vector<QString> expected;
    for (int i = 0; i < 50; ++i)
        expected.push_back(dao::sql::translate(text(i)).sql);
    std::vector<std::thread> threads;
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t) {
        // t is copied because the loop changes it while threads run; each thread writes its own
        // slot of wrong, so no lock is needed.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if (dao::sql::translate(text(i + t)).sql != expected[(i + t) % 50])
                    ++wrong[t];
            }
        });
    }
    for (auto& th : threads)
        th.join();
    for (int w : wrong)
        EXPECT_EQ(w, 0);
}

} // namespace
