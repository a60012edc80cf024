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
    <name>Gamepads</name>
    <message>
        <source>%1: no gamepads: %2</source>
        <translation>%1: ゲームパッドを使えません: %2</translation>
    </message>
</context>
<context>
    <name>Page</name>
    <message>
        <source>Loading…</source>
        <translation>読み込み中…</translation>
    </message>
    <message>
        <source>Loading… %1 of %2 MB</source>
        <translation>読み込み中… %1 / %2 MB</translation>
    </message>
    <message>
        <source>Could not load %1 (%2). Check the network connection and try again.</source>
        <translation>「%1」を読み込めませんでした（%2）。ネットワークの接続を確かめて、もう一度読み込んでください。</translation>
    </message>
    <message>
        <source>The download of %1 has stopped. Check the network connection and try again.</source>
        <translation>「%1」のダウンロードが進みません。ネットワークの接続を確かめて、もう一度読み込んでください。</translation>
    </message>
    <message>
        <source>network error</source>
        <translation>ネットワークのエラー</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>もう一度読み込む</translation>
    </message>
    <message>
        <source>This browser cannot run WebAssembly, which the game needs. Open the page in a current browser with WebAssembly on (Chrome, Firefox, Safari, Edge).</source>
        <translation>このブラウザーは WebAssembly を使えないので、ゲームを動かせません。WebAssembly が有効な新しいブラウザー（Chrome、Firefox、Safari、Edge など）で開いてください。</translation>
    </message>
    <message>
        <source>The page was opened as a file (file://), from which the browser does not load the game&apos;s files. Serve this folder with a web server (for example make serve-web) and open its address (such as http://127.0.0.1:8098/).</source>
        <translation>このページはファイルとして（file://）開かれているので、ブラウザーがゲームのファイルを読み込みません。このフォルダーをウェブサーバーで配信して（例: make serve-web）、そのアドレス（http://127.0.0.1:8098/ など）を開いてください。</translation>
    </message>
    <message>
        <source>The game could not start (%1). Reload the page to try again.</source>
        <translation>ゲームを始められませんでした（%1）。ページを読み込み直してください。</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>読み込み直す</translation>
    </message>
    <message>
        <source>This browser does not let the page keep anything (local storage is not available): the game runs, but its settings and records are not kept for next time.</source>
        <translation>このブラウザーではページがデータを保存できません（ローカルストレージが使えません）。ゲームは遊べますが、設定と記録は次に開いたときには残っていません。</translation>
    </message>
    <message>
        <source>a font did not load: %1</source>
        <translation>フォントを読み込めません (a font did not load): %1</translation>
    </message>
    <message>
        <source>The program has ended.</source>
        <translation>プログラムは終了しました。</translation>
    </message>
    <message>
        <source>(exit code %1)</source>
        <translation>(終了コード %1)</translation>
    </message>
    <message>
        <source>Fit to the &amp;window</source>
        <translation>合わせる(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Auto-pause when hidden or inactive</source>
        <translation>非表示・非アクティブで一時停止(&amp;A)</translation>
    </message>
    <message>
        <source>On-screen &amp;buttons</source>
        <translation>操作ボタン(&amp;B)</translation>
    </message>
    <message>
        <source>no screenshot</source>
        <translation>スクリーンショットを作れません (no screenshot)</translation>
    </message>
    <message>
        <source>%1 (paused)</source>
        <translation>%1 (一時停止中)</translation>
    </message>
    <message>
        <source>Turn counter-clockwise (4)</source>
        <translation>左回転 (4)</translation>
    </message>
    <message>
        <source>Turn clockwise (6)</source>
        <translation>右回転 (6)</translation>
    </message>
    <message>
        <source>Yes (Y)</source>
        <translation>はい (Y)</translation>
    </message>
    <message>
        <source>No (N)</source>
        <translation>いいえ (N)</translation>
    </message>
    <message>
        <source>Any key</source>
        <translation>何かキー</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>再開</translation>
    </message>
    <message>
        <source>Start again</source>
        <translation>もう一度始める</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>screenshot as a download</source>
        <translation>スクリーンショットをダウンロード (screenshot as a download)</translation>
    </message>
    <message>
        <source>Right-click, Menu, Shift+F10</source>
        <translation>右クリック, Menu, Shift+F10</translation>
    </message>
    <message>
        <source>The page hidden or left</source>
        <translation>ページが隠れる・フォーカスを失う</translation>
    </message>
    <message>
        <source>pauses by itself; a key, a click or a tap resumes; the menu turns it on and off</source>
        <translation>自動で一時停止、キー・クリック・タップで再開。メニューで切り替え (pauses by itself when the page is hidden or loses the focus; a key, a click or a tap resumes; the menu turns it on and off)</translation>
    </message>
    <message>
        <source>Gamepad</source>
        <translation>ゲームパッド (gamepad)</translation>
    </message>
    <message>
        <source>D-pad left, left shoulder</source>
        <translation>十字キー左, L ボタン</translation>
    </message>
    <message>
        <source>D-pad right, right shoulder</source>
        <translation>十字キー右, R ボタン</translation>
    </message>
    <message>
        <source>as the key 4</source>
        <translation>4 キーと同じ (as the key 4)</translation>
    </message>
    <message>
        <source>as the key 6</source>
        <translation>6 キーと同じ (as the key 6)</translation>
    </message>
    <message>
        <source>as the key Y</source>
        <translation>Y キーと同じ (as the key Y)</translation>
    </message>
    <message>
        <source>as the key N</source>
        <translation>N キーと同じ (as the key N)</translation>
    </message>
    <message>
        <source>any key (Space)</source>
        <translation>何かキー・スペース (any key, Space)</translation>
    </message>
    <message>
        <source>Start, Back (Select)</source>
        <translation>スタート, バック (セレクト)</translation>
    </message>
    <message>
        <source>This browser is too old for the game: its WebAssembly has no vector instructions. Open the page in a current browser (Chrome or Edge 91, Firefox 89, Safari 16.4 or later).</source>
        <translation>このブラウザーは古いため、ゲームを動かせません（WebAssembly にベクトル命令がありません）。新しいブラウザー（Chrome・Edge 91、Firefox 89、Safari 16.4 以降）で開いてください。</translation>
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
    <message>
        <source>&amp;Turn keys…</source>
        <translation>回転キーの設定(&amp;T)…</translation>
    </message>
    <message>
        <source>the turn key: as 4</source>
        <translation>回転キー: 4 と同じ (as 4)</translation>
    </message>
    <message>
        <source>the turn key: as 6</source>
        <translation>回転キー: 6 と同じ (as 6)</translation>
    </message>
    <message>
        <source>as 4 (turn counter-clockwise)</source>
        <translation>4 と同じ・左に回す (as 4, turn counter-clockwise)</translation>
    </message>
    <message>
        <source>as 6 (turn clockwise)</source>
        <translation>6 と同じ・右に回す (as 6, turn clockwise)</translation>
    </message>
    <message>
        <source>as Y</source>
        <translation>Y と同じ (as Y)</translation>
    </message>
    <message>
        <source>as N</source>
        <translation>N と同じ (as N)</translation>
    </message>
    <message>
        <source>as the space bar (any key)</source>
        <translation>スペースキーと同じ・どのキーでも (as the space bar, any key)</translation>
    </message>
    <message>
        <source>as Pause: pause, resume</source>
        <translation>Pause と同じ・一時停止・再開 (as Pause: pause, resume)</translation>
    </message>
    <message>
        <source>the turn keys and the gamepad</source>
        <translation>回転キーとゲームパッド (the turn keys and the gamepad)</translation>
    </message>
    <message>
        <source>turn keys not remembered</source>
        <translation>回転キーを保存できません</translation>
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
<context>
    <name>TurnKeys</name>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Guide</source>
        <translation>Guide</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>left stick (pressed)</source>
        <translation>左スティック押し込み</translation>
    </message>
    <message>
        <source>right stick (pressed)</source>
        <translation>右スティック押し込み</translation>
    </message>
    <message>
        <source>left shoulder (LB)</source>
        <translation>左ショルダー (LB)</translation>
    </message>
    <message>
        <source>right shoulder (RB)</source>
        <translation>右ショルダー (RB)</translation>
    </message>
    <message>
        <source>d-pad up</source>
        <translation>十字キー上</translation>
    </message>
    <message>
        <source>d-pad down</source>
        <translation>十字キー下</translation>
    </message>
    <message>
        <source>d-pad left</source>
        <translation>十字キー左</translation>
    </message>
    <message>
        <source>d-pad right</source>
        <translation>十字キー右</translation>
    </message>
    <message>
        <source>Turn keys</source>
        <translation>回転キー — Turn keys</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>キーボード</translation>
    </message>
    <message>
        <source>Gamepad</source>
        <translation>ゲームパッド</translation>
    </message>
    <message>
        <source>Turn counter-clockwise (as 4):</source>
        <translation>左に回す (4 と同じ):</translation>
    </message>
    <message>
        <source>Turn clockwise (as 6):</source>
        <translation>右に回す (6 と同じ):</translation>
    </message>
    <message>
        <source>Keys and buttons not chosen here keep what they do: the game&apos;s own turn keys, the d-pad&apos;s left and right.</source>
        <translation>ここで選ばないキーとボタンはそのまま使えます: ゲームの回転キー、十字キーの左右。</translation>
    </message>
    <message>
        <source>&amp;Defaults</source>
        <translation>初期設定(&amp;D)</translation>
    </message>
    <message>
        <source>One key cannot turn both ways.</source>
        <translation>同じキーで両方向には回せません。</translation>
    </message>
    <message>
        <source>One button cannot turn both ways.</source>
        <translation>同じボタンで両方向には回せません。</translation>
    </message>
</context>
</TS>
