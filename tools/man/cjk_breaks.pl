#!/usr/bin/perl
# groff of Debian 12 knows no line breaks in Japanese text: a break point
# (\:) goes after every Japanese character of the text lines, except before
# closing punctuation, and two text lines that meet between Japanese
# characters are joined without a space. Lines are set flush left, since
# stretched spaces read badly between Japanese characters. Requests and the
# name line stay as written.
use strict;
use warnings;
use utf8;
binmode STDIN, ':encoding(UTF-8)';
binmode STDOUT, ':encoding(UTF-8)';
my $cjk = qr/[\x{3000}-\x{9FFF}\x{FF00}-\x{FFEF}]/;
my @lines = <STDIN>;
my $name_next = 0;
for my $i (0 .. $#lines) {
    my $line = $lines[$i];
    if ($line =~ /^\./) {
        $name_next = $line =~ /^\.SH\s+(NAME|名前)\s*$/;
        $line .= ".ad l\n" if $line =~ /^\.TH\s/;
        print $line;
        next;
    }
    if ($name_next) {
        $name_next = 0;
        print $line;
        next;
    }
    $line =~ s/($cjk)(?![、。」）』・ー\x{FF09}\x{FF0C}\x{FF0E}]|\n)/$1\\:/g;
    my $next = $i < $#lines ? $lines[$i + 1] : '';
    $line =~ s/\n$/\\c\n/ if $line =~ /$cjk\n$/ && $next =~ /^$cjk/;
    print $line;
}
