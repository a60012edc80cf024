<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>Backend</name>
    <message>
        <source>%1: cannot open a window: %2</source>
        <translation>%1: ウィンドウを開けません: %2</translation>
    </message>
</context>
<context>
    <name>Canvas</name>
    <message>
        <source>PAUSE</source>
        <translation>一時停止
PAUSE</translation>
    </message>
</context>
<context>
    <name>Entry</name>
    <message>
        <source>%1: --scale takes 1, 2, 3 or 4
Try &apos;%1 --help&apos;.</source>
        <translation>%1: --scale には 1、2、3、4 のどれかを指定します
使い方は &apos;%1 --help&apos; で表示します。</translation>
    </message>
    <message>
        <source>%1: unknown option &apos;%2&apos;
Try &apos;%1 --help&apos;.</source>
        <translation>%1: 知らないオプション &apos;%2&apos;
使い方は &apos;%1 --help&apos; で表示します。</translation>
    </message>
    <message>
        <source>%1: unknown argument &apos;%2&apos;
Try &apos;%1 --help&apos;.</source>
        <translation>%1: 知らない引数 &apos;%2&apos;
使い方は &apos;%1 --help&apos; で表示します。</translation>
    </message>
</context>
<context>
    <name>ScreenWindow</name>
    <message>
        <source>%1× does not fit on the screen</source>
        <translation>%1倍は画面に収まりません</translation>
    </message>
    <message>
        <source>%1× — does not fit on the screen	Ctrl+%1</source>
        <translation>%1倍 — 画面に収まりません	Ctrl+%1</translation>
    </message>
    <message>
        <source>%1: --scale %2 does not fit this screen; the window opens at %3</source>
        <translation>%1: --scale %2 は画面に収まりません。%3倍で開きます</translation>
    </message>
    <message>
        <source>%1× when back in a window</source>
        <translation>ウィンドウに戻ると%1倍</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;%1×	Ctrl+%1</source>
        <translation>%1倍(&amp;%1)	Ctrl+%1</translation>
    </message>
    <message>
        <source>&amp;Fullscreen	F11</source>
        <translation>全画面(&amp;F)	F11</translation>
    </message>
    <message>
        <source>&amp;Pause	Pause, Alt+P</source>
        <translation>一時停止(&amp;P)	Pause, Alt+P</translation>
    </message>
    <message>
        <source>&amp;Auto-pause when minimized or inactive</source>
        <translation>最小化・非アクティブで一時停止(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Screenshot	F12</source>
        <translation>スクリーンショット(&amp;S)	F12</translation>
    </message>
    <message>
        <source>&amp;Keys…</source>
        <translation>キー操作(&amp;K)…</translation>
    </message>
    <message>
        <source>pause, resume</source>
        <translation>一時停止・再開 (pause, resume)</translation>
    </message>
    <message>
        <source>fullscreen, window</source>
        <translation>全画面・ウィンドウ (fullscreen, window)</translation>
    </message>
    <message>
        <source>scale 1× to 4×</source>
        <translation>表示倍率 1～4倍 (scale 1× to 4×)</translation>
    </message>
    <message>
        <source>screenshot to the Pictures folder</source>
        <translation>スクリーンショットを画像フォルダへ (screenshot to the Pictures folder)</translation>
    </message>
    <message>
        <source>&lt;b&gt;Right-click&lt;/b&gt;, &lt;b&gt;Menu&lt;/b&gt;, &lt;b&gt;Shift+F10&lt;/b&gt;</source>
        <translation>&lt;b&gt;右クリック&lt;/b&gt;, &lt;b&gt;Menu&lt;/b&gt;, &lt;b&gt;Shift+F10&lt;/b&gt;</translation>
    </message>
    <message>
        <source>the window menu</source>
        <translation>ウィンドウ メニュー (the window menu)</translation>
    </message>
    <message>
        <source>close</source>
        <translation>閉じる (close)</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>キー操作 — Keys</translation>
    </message>
    <message>
        <source>%1 — the program&apos;s keys</source>
        <translation>%1 — プログラムのキー (the program&apos;s keys)</translation>
    </message>
    <message>
        <source>the window&apos;s keys</source>
        <translation>ウィンドウのキー (the window&apos;s keys)</translation>
    </message>
</context>
<context>
    <name>Screenshot</name>
    <message>
        <source>screenshot not saved in %1: %2</source>
        <translation>スクリーンショットを %1 に保存できません: %2</translation>
    </message>
    <message>
        <source>Screenshot not saved: %1</source>
        <translation>スクリーンショットを保存できません: %1</translation>
    </message>
</context>
</TS>
