/*
 * Opens system libraries and a plugin by name and asks for functions in them, checking a working
 * call and the message left by each kind of failure.
 */
#include "platform/loader/LazyLibrary.h"

#include <gtest/gtest.h>

#include <ctype.h>

using platformloader::LazyLibrary;

TEST(LazyLibraryTest, AFunctionIsFoundAtItsFirstUseAndCalledWithItsOwnType)
{
    static auto c = LazyLibrary::system("libc.so.6");
    // The macro is given the function itself, so the pointer is called without a cast.
    auto* upper = VELMAROT_LAZY(c, ::toupper);
    ASSERT_NE(upper, nullptr) << c.error().toStdString();
    EXPECT_EQ(upper('d'), 'D');
    EXPECT_TRUE(c.available());
    EXPECT_TRUE(c.error().isEmpty());
}

TEST(LazyLibraryTest, WhatIsMissingIsNamedInTheMessage)
{
    static auto absent = LazyLibrary::system("libvelmarot-absent.so.9");
    EXPECT_EQ(absent.symbol("f"), nullptr);
    EXPECT_FALSE(absent.available());
    EXPECT_TRUE(absent.error().contains(QStringLiteral("libvelmarot-absent.so.9"))) << absent.error().toStdString();

    static auto m = LazyLibrary::system("libm.so.6");
    // This library does load, so the message has to name the function.
    EXPECT_EQ(m.symbol("no_such_function_here"), nullptr);
    EXPECT_TRUE(m.error().contains(QStringLiteral("no_such_function_here"))) << m.error().toStdString();

    // The plugin's file name is built from the short one: absent becomes velmarot-absent.so.
    static auto plugin = LazyLibrary::plugin("absent");
    EXPECT_FALSE(plugin.available());
    EXPECT_TRUE(plugin.error().contains(QStringLiteral("velmarot-absent.so"))) << plugin.error().toStdString();
}
