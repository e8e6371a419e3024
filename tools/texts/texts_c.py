# Texts 119..163.
T = {}

# Tutorial pages (label "Arial" 24, yellow, centred over the demonstration; 129 and 130 at 18).
T[119] = dict(  # stage 1, page 1: swapping
    en="Swap two neighbouring jellies|to line up 3 of the same colour!",
    ko="이웃한 젤리 두 개를 바꿔서|같은 색 3개를 맞추세요!",
    ja="となりのゼリーを入れ替えて|同じ色を3つそろえよう！",
    fr="Échangez deux gelées voisines|pour aligner 3 de la même couleur !",
    ru="Поменяйте местами два соседних желе,|чтобы собрать 3 одного цвета!",
    pt="Troque duas gelatinas vizinhas|para alinhar 3 da mesma cor!",
    de="Tausche zwei benachbarte Gelees,|um 3 gleiche in eine Reihe zu bringen!",
    es="¡Intercambia dos gelatinas vecinas|para juntar 3 del mismo color!",
    th="สลับเยลลี่ที่อยู่ติดกัน|ให้สีเดียวกันเรียงกัน 3 ชิ้น!",
    it="Scambia due gelatine vicine|per allinearne 3 dello stesso colore!",
    id="Tukar dua jeli yang bersebelahan|untuk menjajarkan 3 warna sama!",
    vi="Đổi chỗ hai viên thạch cạnh nhau|để xếp 3 viên cùng màu!",
    zs="交换相邻的两个果冻，|让3个同色果冻连成一线！",
    zt="交換相鄰的兩個果凍，|讓3個同色果凍連成一線！",
    hi="पास की दो जेली की जगह बदलें|और एक रंग की 3 जेली मिलाएँ!",
    tr="Yan yana iki jölenin yerini değiştir,|aynı renkten 3 tanesini diz!")
T[120] = dict(  # stage 1, page 2: goals
    en="Reach the goals shown at the top|to clear the stage!",
    ko="위에 보이는 목표를 달성하면|스테이지 클리어!",
    ja="上に表示された目標を達成すると|ステージクリア！",
    fr="Atteignez les objectifs affichés en haut|pour réussir le niveau !",
    ru="Выполните цели вверху экрана,|чтобы пройти уровень!",
    pt="Cumpra os objetivos mostrados no topo|para vencer a fase!",
    de="Erfülle die Ziele oben,|um das Level zu schaffen!",
    es="¡Cumple los objetivos de arriba|para superar el nivel!",
    th="ทำเป้าหมายด้านบนให้สำเร็จ|เพื่อผ่านด่าน!",
    it="Completa gli obiettivi in alto|per superare il livello!",
    id="Capai target di bagian atas|untuk menyelesaikan level!",
    vi="Hoàn thành mục tiêu ở phía trên|để qua màn!",
    zs="完成上方显示的目标|就能过关！",
    zt="完成上方顯示的目標|就能過關！",
    hi="ऊपर दिखे लक्ष्य पूरे करें|और स्टेज पार करें!",
    tr="Üstte gösterilen hedefleri tamamla,|bölümü geç!")
T[121] = dict(  # stage 2, page 1: the moves counter (a pointer shows it)
    en="This shows how many|moves you have left.",
    ko="여기에서 남은 이동 횟수를|확인할 수 있어요.",
    ja="ここに残りの手数が|表示されるよ。",
    fr="Ici s'affiche le nombre|de coups restants.",
    ru="Здесь видно, сколько|ходов у вас осталось.",
    pt="Aqui aparecem as jogadas|que ainda restam.",
    de="Hier siehst du, wie viele|Züge dir noch bleiben.",
    es="Aquí ves cuántos|movimientos te quedan.",
    th="ตรงนี้แสดงจำนวนครั้ง|ที่เหลืออยู่",
    it="Qui vedi quante mosse|ti restano.",
    id="Di sini terlihat sisa|langkahmu.",
    vi="Đây là số lượt đi|bạn còn lại.",
    zs="这里显示|剩余的步数。",
    zt="這裡顯示|剩餘的步數。",
    hi="यहाँ दिखता है कि आपकी|कितनी चालें बची हैं।",
    tr="Burada kalan hamle|sayını görürsün.")
T[122] = dict(  # stage 2, page 2
    en="Reach the goals before|you run out of moves!",
    ko="이동 횟수가 다 떨어지기 전에|목표를 달성하세요!",
    ja="手数がなくなる前に|目標を達成しよう！",
    fr="Atteignez les objectifs avant|d'être à court de coups !",
    ru="Выполните цели, пока|не закончились ходы!",
    pt="Cumpra os objetivos antes|que as jogadas acabem!",
    de="Erfülle die Ziele, bevor|dir die Züge ausgehen!",
    es="¡Cumple los objetivos antes|de quedarte sin movimientos!",
    th="ทำเป้าหมายให้สำเร็จ|ก่อนจำนวนครั้งจะหมด!",
    it="Completa gli obiettivi prima|di finire le mosse!",
    id="Capai target sebelum|langkahmu habis!",
    vi="Hoàn thành mục tiêu|trước khi hết lượt đi!",
    zs="在步数用完之前|完成目标吧！",
    zt="在步數用完之前|完成目標吧！",
    hi="चालें खत्म होने से पहले|लक्ष्य पूरे करें!",
    tr="Hamlelerin bitmeden|hedefleri tamamla!")
T[123] = dict(  # stage 7, page 1: four in a row
    en="Line up 4 jellies|to make a striped jelly!",
    ko="젤리 4개를 한 줄로 맞추면|줄무늬 젤리가 생겨요!",
    ja="ゼリーを4つそろえると|ストライプゼリーができるよ！",
    fr="Alignez 4 gelées|pour créer une gelée rayée !",
    ru="Соберите 4 желе в ряд,|чтобы получить полосатое желе!",
    pt="Alinhe 4 gelatinas|para criar uma gelatina listrada!",
    de="Bring 4 Gelees in eine Reihe|für ein Streifengelee!",
    es="¡Junta 4 gelatinas en línea|para crear una gelatina rayada!",
    th="เรียงเยลลี่ 4 ชิ้น|เพื่อสร้างเยลลี่ลายทาง!",
    it="Allinea 4 gelatine|per creare una gelatina a righe!",
    id="Jajarkan 4 jeli|untuk membuat jeli bergaris!",
    vi="Xếp 4 viên thạch thẳng hàng|để tạo thạch sọc!",
    zs="4个果冻连成一线，|就能做出条纹果冻！",
    zt="4個果凍連成一線，|就能做出條紋果凍！",
    hi="4 जेली एक लाइन में मिलाएँ|और धारीदार जेली बनाएँ!",
    tr="4 jöleyi yan yana getir,|çizgili jöle yap!")
T[124] = dict(  # stage 7, page 2: firing it
    en="Match a striped jelly|to clear a whole line!",
    ko="줄무늬 젤리를 터뜨리면|한 줄이 모두 사라져요!",
    ja="ストライプゼリーを消すと|1列まるごと消えるよ！",
    fr="Associez une gelée rayée|pour vider toute une ligne !",
    ru="Соберите полосатое желе,|чтобы очистить целую линию!",
    pt="Combine a gelatina listrada|para limpar uma linha inteira!",
    de="Kombiniere ein Streifengelee,|um eine ganze Reihe abzuräumen!",
    es="¡Combina una gelatina rayada|para despejar toda una línea!",
    th="จับคู่เยลลี่ลายทาง|เพื่อล้างทั้งแถว!",
    it="Abbina una gelatina a righe|per liberare un'intera linea!",
    id="Cocokkan jeli bergaris|untuk membersihkan satu baris!",
    vi="Ghép thạch sọc|để xóa cả một hàng!",
    zs="消除条纹果冻，|可以清空一整行！",
    zt="消除條紋果凍，|可以清空一整行！",
    hi="धारीदार जेली मिलाएँ|और पूरी लाइन साफ़ करें!",
    tr="Çizgili jöleyi eşleştir,|bütün sırayı temizle!")
T[125] = dict(  # stage 8, page 1: L and T shapes
    en="Match 5 jellies in an L or T shape|to make a bomb jelly!",
    ko="젤리 5개를 L자나 T자로 맞추면|폭탄 젤리가 생겨요!",
    ja="ゼリー5つをL字かT字にそろえると|ボムゼリーができるよ！",
    fr="Formez un L ou un T avec 5 gelées|pour créer une gelée bombe !",
    ru="Соберите 5 желе буквой Г или Т,|чтобы получить желе-бомбу!",
    pt="Combine 5 gelatinas em L ou T|para criar uma gelatina-bomba!",
    de="Bilde mit 5 Gelees ein L oder T|für ein Bombengelee!",
    es="¡Junta 5 gelatinas en forma de L o T|para crear una gelatina bomba!",
    th="จับคู่เยลลี่ 5 ชิ้นเป็นรูปตัว L หรือ T|เพื่อสร้างเยลลี่ระเบิด!",
    it="Forma una L o una T con 5 gelatine|per creare una gelatina bomba!",
    id="Cocokkan 5 jeli berbentuk L atau T|untuk membuat jeli bom!",
    vi="Ghép 5 viên thạch hình chữ L hoặc T|để tạo thạch bom!",
    zs="5个果冻摆成L形或T形，|就能做出炸弹果冻！",
    zt="5個果凍擺成L形或T形，|就能做出炸彈果凍！",
    hi="5 जेली को L या T आकार में मिलाएँ|और बम जेली बनाएँ!",
    tr="5 jöleyi L ya da T şeklinde eşleştir,|bomba jöle yap!")
T[126] = dict(  # stage 8, page 2: the double blast
    en="A bomb jelly blasts|the jellies around it twice!",
    ko="폭탄 젤리는 주변 젤리를|두 번 터뜨려요!",
    ja="ボムゼリーはまわりのゼリーを|2回ふきとばすよ！",
    fr="La gelée bombe fait exploser|les gelées autour d'elle deux fois !",
    ru="Желе-бомба дважды взрывает|всё желе вокруг себя!",
    pt="A gelatina-bomba explode|as gelatinas ao redor duas vezes!",
    de="Ein Bombengelee sprengt|die Gelees ringsum zweimal!",
    es="¡La gelatina bomba hace estallar|dos veces las gelatinas de alrededor!",
    th="เยลลี่ระเบิดจะระเบิด|เยลลี่รอบตัวสองครั้ง!",
    it="La gelatina bomba fa esplodere|due volte le gelatine intorno!",
    id="Jeli bom meledakkan|jeli di sekitarnya dua kali!",
    vi="Thạch bom nổ tung|các viên xung quanh hai lần!",
    zs="炸弹果冻会把周围的果冻|炸开两次！",
    zt="炸彈果凍會把周圍的果凍|炸開兩次！",
    hi="बम जेली आस-पास की जेली को|दो बार उड़ा देती है!",
    tr="Bomba jöle çevresindeki|jöleleri iki kez patlatır!")
T[127] = dict(  # stage 6: crackers
    en="Match jellies on top of the crackers|to break them!",
    ko="크래커 위의 젤리를 맞추면|크래커가 깨져요!",
    ja="クラッカーの上でゼリーをそろえると|クラッカーが割れるよ！",
    fr="Associez les gelées sur|les crackers pour les casser !",
    ru="Собирайте желе на крекерах,|чтобы их разбить!",
    pt="Combine as gelatinas sobre os biscoitos|para quebrá-los!",
    de="Kombiniere Gelees auf den Crackern,|um sie zu zerbrechen!",
    es="¡Combina las gelatinas|sobre las galletas para romperlas!",
    th="จับคู่เยลลี่ที่อยู่บนแครกเกอร์|เพื่อทุบแครกเกอร์!",
    it="Abbina le gelatine sopra i cracker|per romperli!",
    id="Cocokkan jeli di atas biskuit|untuk menghancurkannya!",
    vi="Ghép thạch nằm trên bánh quy|để phá bánh!",
    zs="消除饼干上的果冻，|就能打碎饼干！",
    zt="消除餅乾上的果凍，|就能打碎餅乾！",
    hi="क्रैकर के ऊपर की जेली मिलाएँ|और क्रैकर तोड़ें!",
    tr="Krakerlerin üstündeki jöleleri eşleştir,|krakerleri kır!")
T[128] = dict(  # stage 9: five in a row
    en="Line up 5 jellies to make a colour bomb!|Swap it with a jelly to clear|every jelly of that colour!",
    ko="젤리 5개를 한 줄로 맞추면 컬러 폭탄!|젤리와 바꾸면 그 색의|젤리가 모두 사라져요!",
    ja="ゼリーを5つそろえるとカラーボム！|ゼリーと入れ替えると|その色がすべて消えるよ！",
    fr="Alignez 5 gelées pour créer|une bombe de couleur ! Échangez-la|avec une gelée pour vider toutes|les gelées de cette couleur !",
    ru="Соберите 5 желе в ряд —|получится цветная бомба!|Поменяйте её с желе, чтобы убрать|всё желе этого цвета!",
    pt="Alinhe 5 gelatinas para criar|uma bomba colorida! Troque-a com|uma gelatina para limpar|todas as dessa cor!",
    de="Bring 5 Gelees in eine Reihe|für eine Farbbombe! Tausche sie|mit einem Gelee, um alle Gelees|dieser Farbe abzuräumen!",
    es="¡Junta 5 gelatinas para crear|una bomba de color! Cámbiala|por una gelatina para eliminar|todas las de ese color!",
    th="เรียงเยลลี่ 5 ชิ้นเพื่อสร้างระเบิดสี!|สลับกับเยลลี่เพื่อล้าง|เยลลี่สีนั้นทั้งหมด!",
    it="Allinea 5 gelatine per creare|una bomba colorata! Scambiala|con una gelatina per eliminare|tutte quelle di quel colore!",
    id="Jajarkan 5 jeli untuk|membuat bom warna! Tukar dengan|jeli untuk menghapus|semua jeli warna itu!",
    vi="Xếp 5 viên thạch để tạo bom màu!|Đổi chỗ nó với một viên thạch để xóa|mọi viên cùng màu đó!",
    zs="5个果冻连成一线，做出彩色炸弹！|把它和果冻交换，|就能消除所有同色果冻！",
    zt="5個果凍連成一線，做出彩色炸彈！|把它和果凍交換，|就能消除所有同色果凍！",
    hi="5 जेली एक लाइन में मिलाकर रंग बम बनाएँ!|इसे किसी जेली से बदलें और|उस रंग की सारी जेली साफ़ करें!",
    tr="5 jöleyi yan yana getir,|renk bombası yap! Onu bir jöleyle|değiştir, o renkteki|tüm jöleler temizlensin!")
T[129] = dict(  # stage 15, page 1 (size 18): combining specials
    en="Swap two special jellies together|to combine their power!",
    ko="특수 젤리 두 개를 서로 바꾸면|힘을 합쳐 더 크게 터져요!",
    ja="特殊ゼリーどうしを入れ替えると|パワーが合体するよ！",
    fr="Échangez deux gelées spéciales entre elles|pour combiner leurs pouvoirs !",
    ru="Поменяйте местами два особых желе,|чтобы объединить их силу!",
    pt="Troque duas gelatinas especiais entre si|para combinar seus poderes!",
    de="Tausche zwei Spezialgelees miteinander,|um ihre Kräfte zu vereinen!",
    es="¡Intercambia dos gelatinas especiales|para combinar su poder!",
    th="สลับเยลลี่พิเศษสองชิ้นเข้าด้วยกัน|เพื่อรวมพลังของมัน!",
    it="Scambia tra loro due gelatine speciali|per unire i loro poteri!",
    id="Tukar dua jeli spesial|untuk menggabungkan kekuatannya!",
    vi="Đổi chỗ hai viên thạch đặc biệt với nhau|để kết hợp sức mạnh!",
    zs="把两个特殊果冻互相交换，|就能合体发挥更大威力！",
    zt="把兩個特殊果凍互相交換，|就能合體發揮更大威力！",
    hi="दो खास जेली की आपस में जगह बदलें|और उनकी ताकत मिलाएँ!",
    tr="İki özel jölenin yerini birbiriyle değiştir,|güçlerini birleştir!")
T[130] = dict(  # stage 15, page 2 (size 18): what combinations do
    en="Striped + bomb makes a giant cross.|Two colour bombs clear the whole board!",
    ko="줄무늬 + 폭탄은 거대한 십자 폭발!|컬러 폭탄 두 개는 보드 전체를 없애요!",
    ja="ストライプ＋ボムで巨大な十字に！|カラーボム2つで盤面がまるごと消えるよ！",
    fr="Rayée + bombe : une croix géante.|Deux bombes de couleur vident tout le plateau !",
    ru="Полосатое + бомба — гигантский крест.|Две цветные бомбы очищают всё поле!",
    pt="Listrada + bomba faz uma cruz gigante.|Duas bombas coloridas limpam o tabuleiro todo!",
    de="Streifen + Bombe ergibt ein Riesenkreuz.|Zwei Farbbomben räumen das ganze Feld ab!",
    es="Rayada + bomba forma una cruz gigante.|¡Dos bombas de color despejan todo el tablero!",
    th="ลายทาง + ระเบิด ได้กากบาทยักษ์|ระเบิดสีสองลูกล้างทั้งกระดาน!",
    it="A righe + bomba crea una croce gigante.|Due bombe colorate liberano tutto il tabellone!",
    id="Bergaris + bom membuat silang raksasa.|Dua bom warna membersihkan seluruh papan!",
    vi="Sọc + bom tạo thành chữ thập khổng lồ.|Hai bom màu xóa sạch cả bàn chơi!",
    zs="条纹＋炸弹会变成巨型十字消除。|两个彩色炸弹能清空整个棋盘！",
    zt="條紋＋炸彈會變成巨型十字消除。|兩個彩色炸彈能清空整個棋盤！",
    hi="धारीदार + बम से बनता है विशाल क्रॉस।|दो रंग बम पूरा बोर्ड साफ़ कर देते हैं!",
    tr="Çizgili + bomba dev bir haç yapar.|İki renk bombası tüm tahtayı temizler!")
T[131] = dict(  # stage 24: jam
    en="Match jellies on the jam to clear it.|If you clear none in a move,|the jam spreads!",
    ko="잼 위의 젤리를 맞추면 잼이 없어져요.|한 번도 못 없애고 넘어가면|잼이 퍼져요!",
    ja="ジャムの上でゼリーを消すと|ジャムも消えるよ。|1手で1つも消せないと|ジャムが広がるよ！",
    fr="Associez les gelées sur la confiture|pour l'enlever. Si vous n'en enlevez|aucune en un coup, elle s'étale !",
    ru="Собирайте желе на джеме,|чтобы убрать его. Если за ход|не убрать ни одного,|джем расползётся!",
    pt="Combine as gelatinas sobre a geleia|para limpá-la. Se não limpar nenhuma|na jogada, a geleia se espalha!",
    de="Kombiniere Gelees auf der Marmelade,|um sie zu entfernen. Entfernst du|in einem Zug keine, breitet sie|sich aus!",
    es="Combina gelatinas sobre la mermelada|para quitarla. Si en un movimiento|no quitas ninguna, ¡se extiende!",
    th="จับคู่เยลลี่บนแยมเพื่อกำจัดแยม|ถ้าตานั้นไม่ได้กำจัดแยมเลย|แยมจะลามออกไป!",
    it="Abbina le gelatine sulla marmellata|per toglierla. Se in una mossa|non ne togli nessuna, si espande!",
    id="Cocokkan jeli di atas selai|untuk menghapusnya. Jika dalam|satu langkah tak ada yang terhapus,|selainya menyebar!",
    vi="Ghép thạch nằm trên mứt để dọn mứt.|Nếu một lượt không dọn được ô nào,|mứt sẽ lan ra!",
    zs="消除果酱上的果冻就能清除果酱。|如果一步都没清除，|果酱就会蔓延！",
    zt="消除果醬上的果凍就能清除果醬。|如果一步都沒清除，|果醬就會蔓延！",
    hi="जैम साफ़ करने के लिए उस पर की जेली मिलाएँ।|अगर किसी चाल में एक भी साफ़ न हो,|तो जैम फैल जाता है!",
    tr="Reçelin üstündeki jöleleri eşleştir,|reçeli temizle. Bir hamlede hiç|temizlemezsen reçel yayılır!")
T[132] = dict(  # stage 27: glass boxes
    en="Jellies in glass boxes can't move.|Match next to a box to break it!",
    ko="유리 상자 속 젤리는 움직일 수 없어요.|옆에서 젤리를 맞춰|상자를 깨세요!",
    ja="ガラスの箱の中のゼリーは動かせないよ。|となりでゼリーをそろえて|箱を割ろう！",
    fr="Les gelées en boîte de verre|ne bougent pas. Faites une association|à côté pour casser la boîte !",
    ru="Желе в стеклянном ящике не двигается.|Собирайте желе рядом,|чтобы разбить ящик!",
    pt="Gelatinas em caixas de vidro|não se movem. Combine ao lado|da caixa para quebrá-la!",
    de="Gelees in Glaskästen lassen sich|nicht bewegen. Kombiniere daneben,|um den Kasten zu zerbrechen!",
    es="Las gelatinas en cajas de cristal|no se mueven. ¡Combina junto|a la caja para romperla!",
    th="เยลลี่ในกล่องแก้วขยับไม่ได้|จับคู่ข้าง ๆ กล่อง|เพื่อทุบกล่องให้แตก!",
    it="Le gelatine nelle scatole di vetro|non si muovono. Fai un abbinamento|accanto per rompere la scatola!",
    id="Jeli di dalam kotak kaca|tidak bisa bergerak.|Cocokkan jeli di sebelahnya|untuk memecahkan kotak!",
    vi="Thạch trong hộp kính|không di chuyển được.|Hãy ghép thạch bên cạnh|để phá hộp!",
    zs="玻璃盒里的果冻无法移动。|在旁边消除果冻，|就能打碎玻璃盒！",
    zt="玻璃盒裡的果凍無法移動。|在旁邊消除果凍，|就能打碎玻璃盒！",
    hi="कांच के डिब्बे में बंद जेली हिल नहीं सकती।|डिब्बे के पास जेली मिलाएँ|और उसे तोड़ें!",
    tr="Cam kutudaki jöleler hareket edemez.|Kutunun yanında eşleştirme yap,|kutuyu kır!")
T[133] = dict(  # stage 31: waffles
    en="Waffles grow when you don't hit them!|Match next to a waffle|to break it.",
    ko="와플을 건드리지 않으면 와플이 퍼져요!|와플 옆에서 젤리를 맞춰|와플을 깨세요.",
    ja="ワッフルは攻撃しないと広がるよ！|となりでゼリーをそろえて|ワッフルを壊そう。",
    fr="Les gaufres s'étendent|si vous ne les touchez pas !|Faites une association à côté|pour les casser.",
    ru="Если не трогать вафли,|они разрастаются!|Собирайте желе рядом с вафлей,|чтобы разбить её.",
    pt="Os waffles crescem|se você não os atingir!|Combine ao lado de um waffle|para quebrá-lo.",
    de="Waffeln wachsen,|wenn du sie nicht triffst!|Kombiniere neben einer Waffel,|um sie zu zerbrechen.",
    es="¡Los gofres crecen si no los golpeas!|Combina junto a un gofre|para romperlo.",
    th="ถ้าไม่โจมตีวาฟเฟิล มันจะลามออกไป!|จับคู่ข้าง ๆ วาฟเฟิล|เพื่อทุบมัน",
    it="I waffle crescono se non li colpisci!|Fai un abbinamento accanto a un waffle|per romperlo.",
    id="Wafel akan menyebar jika tidak dipukul!|Cocokkan jeli di sebelah wafel|untuk menghancurkannya.",
    vi="Bánh waffle sẽ lan ra|nếu bạn không đánh nó!|Ghép thạch cạnh bánh waffle|để phá nó.",
    zs="不攻击华夫饼，它就会蔓延！|在华夫饼旁边消除果冻，|就能打碎它。",
    zt="不攻擊鬆餅，它就會蔓延！|在鬆餅旁邊消除果凍，|就能打碎它。",
    hi="वफ़ल पर वार न करें तो वे फैलते हैं!|वफ़ल के पास जेली मिलाएँ|और उसे तोड़ें।",
    tr="Waffle'lara vurmazsan yayılırlar!|Bir waffle'ın yanında eşleştir,|onu kır.")
T[134] = dict(  # stage 36: gingerbread men
    en="Bring the gingerbread men|down to the dishes!",
    ko="진저브레드맨을|접시까지 내려보내세요!",
    ja="ジンジャーマンを|お皿まで下ろそう！",
    fr="Faites descendre|les bonshommes en pain d'épice|jusqu'aux assiettes !",
    ru="Опустите пряничных человечков|до тарелок!",
    pt="Leve os bonecos de gengibre|até os pratos lá embaixo!",
    de="Bring die Lebkuchenmänner|hinunter zu den Tellern!",
    es="¡Baja los hombres de jengibre|hasta los platos!",
    th="พาตุ๊กตาขนมปังขิง|ลงไปที่จาน!",
    it="Porta gli omini di pan di zenzero|giù fino ai piatti!",
    id="Turunkan manusia roti jahe|sampai ke piring!",
    vi="Đưa người bánh gừng|xuống tới đĩa!",
    zs="把姜饼人|送到下面的盘子里！",
    zt="把薑餅人|送到下面的盤子裡！",
    hi="जिंजरब्रेड मैन को|नीचे प्लेट तक पहुँचाएँ!",
    tr="Kurabiye adamları|aşağıdaki tabaklara indir!")
T[135] = dict(  # stage 45: timer jellies
    en="Clear timer jellies before|their count reaches 0!",
    ko="타이머 젤리의 숫자가|0이 되기 전에 없애세요!",
    ja="タイマーゼリーの数字が|0になる前に消そう！",
    fr="Éliminez les gelées minuteur|avant que leur compteur atteigne 0 !",
    ru="Уберите желе с таймером,|пока счётчик не дошёл до 0!",
    pt="Elimine as gelatinas com timer|antes que cheguem a 0!",
    de="Räume Timergelees ab,|bevor ihr Zähler 0 erreicht!",
    es="¡Elimina las gelatinas con temporizador|antes de que lleguen a 0!",
    th="ล้างเยลลี่นับถอยหลัง|ก่อนตัวเลขจะถึง 0!",
    it="Elimina le gelatine a tempo|prima che il contatore arrivi a 0!",
    id="Hapus jeli waktu|sebelum hitungannya mencapai 0!",
    vi="Xóa thạch hẹn giờ|trước khi số đếm về 0!",
    zs="在数字变成0之前|消除计时果冻！",
    zt="在數字變成0之前|消除計時果凍！",
    hi="गिनती 0 होने से पहले|टाइमर जेली साफ़ करें!",
    tr="Sayaçları 0 olmadan|zamanlı jöleleri temizle!")
T[136] = dict(  # stages 3 and 4: 2 x 2 squares
    en="Match 4 jellies in a square|to send out a ladybug!",
    ko="젤리 4개를 네모 모양으로 맞추면|무당벌레가 날아가요!",
    ja="ゼリー4つを四角にそろえると|てんとう虫が飛んでいくよ！",
    fr="Associez 4 gelées en carré|pour lâcher une coccinelle !",
    ru="Соберите 4 желе квадратом —|вылетит божья коровка!",
    pt="Combine 4 gelatinas em quadrado|para soltar uma joaninha!",
    de="Kombiniere 4 Gelees im Quadrat,|damit ein Marienkäfer losfliegt!",
    es="¡Junta 4 gelatinas en un cuadrado|para soltar una mariquita!",
    th="จับคู่เยลลี่ 4 ชิ้นเป็นสี่เหลี่ยม|เพื่อปล่อยเต่าทอง!",
    it="Abbina 4 gelatine in un quadrato|per far volare una coccinella!",
    id="Cocokkan 4 jeli berbentuk kotak|untuk menerbangkan kepik!",
    vi="Ghép 4 viên thạch thành hình vuông|để thả một chú bọ rùa!",
    zs="4个果冻摆成方形，|就会飞出一只瓢虫！",
    zt="4個果凍擺成方形，|就會飛出一隻瓢蟲！",
    hi="4 जेली चौकोर में मिलाएँ|और एक लेडीबग उड़ाएँ!",
    tr="4 jöleyi kare şeklinde eşleştir,|bir uğur böceği uçsun!")
T[137] = dict(  # stage 11: the hammer
    en="Stuck? Try the hammer!|Tap it, then tap a piece to smash it.",
    ko="막혔다면 망치를 써 보세요!|망치를 누르고|부술 블록을 터치하세요.",
    ja="困ったらハンマーを使おう！|ハンマーを押してから|壊すブロックをタップ。",
    fr="Bloqué ? Essayez le marteau !|Touchez-le, puis touchez|la pièce à casser.",
    ru="Застряли? Возьмите молоток!|Коснитесь его, а затем фишки.",
    pt="Empacou? Use o martelo!|Toque nele e depois na peça a quebrar.",
    de="Kommst du nicht weiter?|Nimm den Hammer! Tippe ihn an|und dann auf einen Stein.",
    es="¿Atascado? ¡Usa el martillo!|Tócalo y luego toca|la pieza que quieras romper.",
    th="ติดอยู่ใช่ไหม? ลองใช้ค้อนสิ!|แตะค้อน แล้วแตะบล็อกที่จะทุบ",
    it="Bloccato? Prova il martello!|Toccalo e poi tocca il pezzo da rompere.",
    id="Buntu? Coba palu!|Ketuk palu, lalu ketuk|balok yang ingin dihancurkan.",
    vi="Bí nước đi? Dùng búa nhé!|Chạm vào búa, rồi chạm viên muốn đập.",
    zs="卡关了？试试锤子！|先点锤子，|再点要砸碎的方块。",
    zt="卡關了？試試鎚子！|先點鎚子，|再點要砸碎的方塊。",
    hi="अटक गए? हथौड़ा आज़माएँ!|उसे छुएँ, फिर तोड़ने वाला टुकड़ा छुएँ।",
    tr="Takıldın mı? Çekici dene!|Çekice, sonra kırmak|istediğin parçaya dokun.")
T[138] = dict(  # stage 25: the cross hammer
    en="The cross hammer blasts|a whole row and column!",
    ko="십자 망치는 가로줄과 세로줄을|한 번에 터뜨려요!",
    ja="クロスハンマーは|縦と横の列を一気に消すよ！",
    fr="Le marteau croix détruit|toute une ligne et une colonne !",
    ru="Крестовый молоток взрывает|целый ряд и столбец!",
    pt="O martelo cruzado explode|uma linha e uma coluna inteiras!",
    de="Der Kreuzhammer sprengt|eine ganze Reihe und Spalte!",
    es="¡El martillo cruz hace estallar|toda una fila y una columna!",
    th="ค้อนกากบาทระเบิด|ได้ทั้งแถวและคอลัมน์!",
    it="Il martello a croce fa esplodere|un'intera riga e colonna!",
    id="Palu silang meledakkan|satu baris dan kolom penuh!",
    vi="Búa chữ thập phá tung|cả một hàng và một cột!",
    zs="十字锤能一次炸掉|整行和整列！",
    zt="十字鎚能一次炸掉|整行和整列！",
    hi="क्रॉस हथौड़ा पूरी पंक्ति|और स्तंभ उड़ा देता है!",
    tr="Çapraz çekiç bütün bir satırı|ve sütunu patlatır!")
T[139] = dict(  # stage 50: the rainbow hammer
    en="The rainbow hammer clears|every jelly of one colour!",
    ko="무지개 망치는 한 가지 색의|젤리를 모두 없애요!",
    ja="レインボーハンマーは|同じ色のゼリーをすべて消すよ！",
    fr="Le marteau arc-en-ciel vide|toutes les gelées d'une couleur !",
    ru="Радужный молоток убирает|всё желе одного цвета!",
    pt="O martelo arco-íris limpa|todas as gelatinas de uma cor!",
    de="Der Regenbogenhammer räumt|alle Gelees einer Farbe ab!",
    es="¡El martillo arcoíris elimina|todas las gelatinas de un color!",
    th="ค้อนสายรุ้งล้าง|เยลลี่สีเดียวกันได้ทั้งหมด!",
    it="Il martello arcobaleno elimina|tutte le gelatine di un colore!",
    id="Palu pelangi menghapus|semua jeli satu warna!",
    vi="Búa cầu vồng xóa sạch|mọi viên thạch cùng một màu!",
    zs="彩虹锤能消除|同一种颜色的所有果冻！",
    zt="彩虹鎚能消除|同一種顏色的所有果凍！",
    hi="इंद्रधनुष हथौड़ा एक रंग की|सारी जेली साफ़ कर देता है!",
    tr="Gökkuşağı çekici bir renkteki|tüm jöleleri temizler!")
T[140] = dict(  # stage 170: the pincers
    en="Use the pincers to swap|any two pieces on the board!",
    ko="집게로 보드의 블록 두 개를|마음대로 바꿀 수 있어요!",
    ja="トングを使えば盤面の好きな|2つのブロックを入れ替えられるよ！",
    fr="Utilisez la pince pour échanger|deux pièces au choix !",
    ru="С помощью щипцов можно поменять|местами любые две фишки!",
    pt="Use a pinça para trocar|quaisquer duas peças!",
    de="Mit der Zange tauschst du|zwei beliebige Steine!",
    es="¡Usa las pinzas para intercambiar|dos piezas cualesquiera!",
    th="ใช้คีมสลับบล็อก 2 ชิ้น|ที่ไหนก็ได้บนกระดาน!",
    it="Usa la pinza per scambiare|due pezzi qualsiasi!",
    id="Gunakan penjepit untuk menukar|dua balok mana saja!",
    vi="Dùng kẹp để đổi chỗ|hai viên bất kỳ trên bàn!",
    zs="用夹子可以任意交换|棋盘上的两个方块！",
    zt="用夾子可以任意交換|棋盤上的兩個方塊！",
    hi="चिमटे से बोर्ड के कोई भी|दो टुकड़े बदलें!",
    tr="Maşayla tahtadaki herhangi|iki parçanın yerini değiştir!")

# Stage entry booster hint (the one-time colour booster gift).
T[141] = dict(
    en="Booster Gift!", ko="부스터 선물!", ja="ブースタープレゼント！", fr="Bonus offerts !",
    ru="Бустеры в подарок!", pt="Reforços de presente!", de="Booster-Geschenk!", es="¡Potenciadores de regalo!",
    th="ของขวัญบูสเตอร์!", it="Potenziamenti in regalo!", id="Hadiah Booster!", vi="Quà trợ lực!",
    zs="加成道具礼物！", zt="加成道具禮物！", hi="बूस्टर तोहफ़ा!", tr="Güçlendirici Hediyesi!")
T[142] = dict(
    en="You got 5 colour bombs!|Tap the booster to use one.", ko="컬러 폭탄 5개를 받았어요!|부스터를 눌러 사용해 보세요.",
    ja="カラーボムを5つもらったよ！|ブースターをタップして使おう。", fr="Vous recevez 5 bombes de couleur !|Touchez le bonus pour en utiliser une.",
    ru="Вы получили 5 цветных бомб!|Коснитесь бустера, чтобы взять одну.", pt="Você ganhou 5 bombas coloridas!|Toque no reforço para usar uma.",
    de="Du hast 5 Farbbomben bekommen!|Tippe auf den Booster, um eine zu nutzen.", es="¡Has recibido 5 bombas de color!|Toca el potenciador para usar una.",
    th="ได้รับระเบิดสี 5 ลูก!|แตะบูสเตอร์เพื่อใช้งาน", it="Hai ricevuto 5 bombe colorate!|Tocca il potenziamento per usarne una.",
    id="Kamu dapat 5 bom warna!|Ketuk booster untuk memakainya.", vi="Bạn nhận được 5 bom màu!|Chạm vào trợ lực để dùng.",
    zs="获得5个彩色炸弹！|点击加成道具即可使用。", zt="獲得5個彩色炸彈！|點擊加成道具即可使用。",
    hi="आपको 5 रंग बम मिले!|इस्तेमाल के लिए बूस्टर छुएँ।", tr="5 renk bombası kazandın!|Kullanmak için güçlendiriciye dokun.")

# Review prompt.
T[143] = dict(
    en="Enjoying Quillon?", ko="Quillon, 재미있으신가요?", ja="Quillonは楽しんでる？",
    fr="Vous aimez Quillon ?", ru="Нравится Quillon?", pt="Curtindo o Quillon?",
    de="Gefällt dir Quillon?", es="¿Te gusta Quillon?", th="สนุกกับ Quillon ไหม?",
    it="Ti piace Quillon?", id="Suka main Quillon?", vi="Bạn thích Quillon chứ?",
    zs="喜欢Quillon吗？", zt="喜歡Quillon嗎？", hi="Quillon पसंद आ रहा है?", tr="Quillon hoşuna gitti mi?")
T[144] = dict(
    en="Please rate us in the store.|Your review helps a lot!", ko="스토어에 평점을 남겨 주세요.|큰 힘이 됩니다!",
    ja="ストアで評価してね。|レビューが励みになります！", fr="Notez-nous sur la boutique.|Votre avis nous aide beaucoup !",
    ru="Оцените нас в магазине.|Ваш отзыв очень поможет!", pt="Avalie-nos na loja.|Sua opinião ajuda muito!",
    de="Bewerte uns im Store.|Deine Bewertung hilft uns sehr!", es="Valóranos en la tienda.|¡Tu opinión nos ayuda mucho!",
    th="ช่วยให้คะแนนเราในสโตร์|รีวิวของคุณช่วยเราได้มาก!", it="Lasciaci un voto nello store.|La tua recensione ci aiuta molto!",
    id="Beri kami nilai di toko.|Ulasanmu sangat membantu!", vi="Hãy đánh giá chúng tôi trên cửa hàng.|Đánh giá của bạn giúp ích rất nhiều!",
    zs="请到商店给我们评分，|你的评价对我们很重要！", zt="請到商店給我們評分，|你的評價對我們很重要！",
    hi="स्टोर में हमें रेटिंग दें।|आपका रिव्यू बहुत मदद करता है!", tr="Mağazada bizi değerlendir.|Yorumun bize çok yardımcı olur!")

# Social login box result texts.
T[145] = dict(
    en="Connecting...", ko="연결 중...", ja="接続中…", fr="Connexion...", ru="Подключение...",
    pt="Conectando...", de="Verbinde...", es="Conectando...", th="กำลังเชื่อมต่อ...", it="Connessione...",
    id="Menghubungkan...", vi="Đang kết nối...", zs="连接中…", zt="連線中…", hi="कनेक्ट हो रहा है...",
    tr="Bağlanıyor...")
T[146] = dict(
    en="Logged in!", ko="로그인 성공!", ja="ログイン成功！", fr="Connecté !", ru="Вход выполнен!",
    pt="Você entrou!", de="Angemeldet!", es="¡Sesión iniciada!", th="เข้าสู่ระบบแล้ว!", it="Accesso riuscito!",
    id="Berhasil masuk!", vi="Đăng nhập thành công!", zs="登录成功！", zt="登入成功！", hi="लॉग इन हो गया!",
    tr="Giriş yapıldı!")
T[147] = dict(
    en="Login failed.", ko="로그인 실패", ja="ログイン失敗", fr="Échec de connexion.", ru="Не удалось войти.",
    pt="Falha ao entrar.", de="Login fehlgeschlagen.", es="Error al iniciar sesión.", th="เข้าสู่ระบบไม่สำเร็จ",
    it="Accesso non riuscito.", id="Gagal masuk.", vi="Đăng nhập thất bại.", zs="登录失败", zt="登入失敗",
    hi="लॉग इन नहीं हुआ।", tr="Giriş başarısız.")
T[148] = dict(  # not used by the game
    en="Logging out...", ko="로그아웃 중...", ja="ログアウト中…", fr="Déconnexion...", ru="Выход...",
    pt="Saindo...", de="Abmelden...", es="Cerrando sesión...", th="กำลังออกจากระบบ...", it="Disconnessione...",
    id="Sedang keluar...", vi="Đang đăng xuất...", zs="正在退出…", zt="正在登出…", hi="लॉग आउट हो रहा है...",
    tr="Çıkış yapılıyor...")
T[149] = dict(  # not used by the game
    en="Logged out.", ko="로그아웃되었습니다.", ja="ログアウトしました。", fr="Déconnecté.", ru="Вы вышли.",
    pt="Você saiu.", de="Abgemeldet.", es="Sesión cerrada.", th="ออกจากระบบแล้ว", it="Disconnesso.",
    id="Sudah keluar.", vi="Đã đăng xuất.", zs="已退出登录。", zt="已登出。", hi="लॉग आउट हो गया।",
    tr="Çıkış yapıldı.")

T[150] = dict(  # toast: coupon code refused
    en="Invalid coupon code.", ko="사용할 수 없는 쿠폰 번호입니다.", ja="無効なクーポンコードです。",
    fr="Code coupon invalide.", ru="Неверный код купона.", pt="Código de cupom inválido.",
    de="Ungültiger Gutscheincode.", es="Código de cupón no válido.", th="รหัสคูปองไม่ถูกต้อง",
    it="Codice coupon non valido.", id="Kode kupon tidak valid.", vi="Mã phiếu không hợp lệ.",
    zs="兑换码无效。", zt="兌換碼無效。", hi="कूपन कोड अमान्य है।", tr="Geçersiz kupon kodu.")
T[151] = dict(  # friends popup title
    en="Friends", ko="친구", ja="友だち", fr="Amis", ru="Друзья",
    pt="Amigos", de="Freunde", es="Amigos", th="เพื่อน", it="Amici",
    id="Teman", vi="Bạn bè", zs="好友", zt="好友", hi="दोस्त", tr="Arkadaşlar")
T[152] = dict(  # not used by the game
    en="No friends to show yet.", ko="아직 표시할 친구가 없어요.", ja="まだ友だちがいません。",
    fr="Aucun ami à afficher.", ru="Пока нет друзей.", pt="Ainda não há amigos.",
    de="Noch keine Freunde.", es="Aún no hay amigos.", th="ยังไม่มีเพื่อน",
    it="Nessun amico da mostrare.", id="Belum ada teman.", vi="Chưa có bạn bè.",
    zs="还没有好友。", zt="還沒有好友。", hi="अभी कोई दोस्त नहीं।", tr="Henüz arkadaş yok.")
T[153] = dict(  # post row: a heart sent; %s is the sender's name
    en="%s|sent you a heart!", ko="%s 님이|하트를 보냈어요!", ja="%sさんから|ハートが届いたよ！",
    fr="%s|vous a envoyé un cœur !", ru="%s|прислал(а) сердце!", pt="%s|enviou um coração!",
    de="%s|schickt dir ein Herz!", es="¡%s|te envió un corazón!", th="%s|ส่งหัวใจให้คุณ!",
    it="%s|ti ha inviato un cuore!", id="%s|mengirimimu hati!", vi="%s|đã gửi bạn một tim!",
    zs="%s|送给你一颗爱心！", zt="%s|送給你一顆愛心！", hi="%s ने|आपको एक दिल भेजा!",
    tr="%s|sana bir kalp gönderdi!")
T[154] = dict(  # post row: a heart asked for; %s is the sender's name
    en="%s|asks for a heart!", ko="%s 님이|하트를 요청했어요!", ja="%sさんから|ハートのおねだり！",
    fr="%s|vous demande un cœur !", ru="%s|просит у вас сердце!", pt="%s|pediu um coração!",
    de="%s|bittet um ein Herz!", es="¡%s|te pide un corazón!", th="%s|ขอหัวใจจากคุณ!",
    it="%s|ti chiede un cuore!", id="%s|meminta hati!", vi="%s|xin bạn một tim!",
    zs="%s|向你索要爱心！", zt="%s|向你索取愛心！", hi="%s|आपसे एक दिल माँग रहे हैं!",
    tr="%s|senden kalp istiyor!")
T[155] = dict(  # not used by the game
    en="Accept", ko="받기", ja="受け取る", fr="Accepter", ru="Принять",
    pt="Aceitar", de="Annehmen", es="Aceptar", th="รับ", it="Accetta",
    id="Terima", vi="Nhận", zs="接受", zt="接受", hi="स्वीकारें", tr="Kabul et")

# Reward request popup.
T[156] = dict(
    en="Reward Check", ko="보상 확인", ja="報酬の確認", fr="Vérifier les récompenses",
    ru="Проверка наград", pt="Verificar recompensas", de="Belohnung prüfen", es="Comprobar recompensas",
    th="ตรวจสอบรางวัล", it="Verifica ricompense", id="Cek Hadiah", vi="Kiểm tra phần thưởng",
    zs="查看奖励", zt="查看獎勵", hi="इनाम जाँचें", tr="Ödül Kontrolü")
T[157] = dict(
    en="Check for a reward waiting|for your User ID?", ko="내 User ID로 받을 수 있는|보상을 확인할까요?",
    ja="あなたのUser IDで受け取れる|報酬を確認しますか？", fr="Vérifier si une récompense attend|votre User ID ?",
    ru="Проверить награды|для вашего User ID?", pt="Verificar se há recompensa|para o seu User ID?",
    de="Prüfen, ob für deine User ID|eine Belohnung wartet?", es="¿Comprobar si hay una recompensa|para tu User ID?",
    th="ตรวจสอบรางวัลที่รออยู่|สำหรับ User ID ของคุณไหม?", it="Verificare se c'è una ricompensa|per il tuo User ID?",
    id="Cek hadiah yang menunggu|untuk User ID kamu?", vi="Kiểm tra phần thưởng đang chờ|cho User ID của bạn?",
    zs="要查看你的User ID|可领取的奖励吗？", zt="要查看你的User ID|可領取的獎勵嗎？",
    hi="क्या आपकी User ID के लिए|कोई इनाम है, जाँचें?", tr="User ID'n için bekleyen|bir ödül var mı bakılsın mı?")
T[158] = dict(
    en="No reward was found.|Please try again later.", ko="받을 수 있는 보상이 없어요.|나중에 다시 시도해 주세요.",
    ja="受け取れる報酬はありません。|また後で試してください。", fr="Aucune récompense trouvée.|Réessayez plus tard.",
    ru="Наград не найдено.|Попробуйте позже.", pt="Nenhuma recompensa encontrada.|Tente mais tarde.",
    de="Keine Belohnung gefunden.|Versuche es später noch einmal.", es="No se encontró ninguna recompensa.|Inténtalo más tarde.",
    th="ไม่พบรางวัล|โปรดลองใหม่ภายหลัง", it="Nessuna ricompensa trovata.|Riprova più tardi.",
    id="Tidak ada hadiah.|Coba lagi nanti.", vi="Không tìm thấy phần thưởng.|Vui lòng thử lại sau.",
    zs="没有可领取的奖励。|请稍后再试。", zt="沒有可領取的獎勵。|請稍後再試。",
    hi="कोई इनाम नहीं मिला।|कृपया बाद में कोशिश करें।", tr="Ödül bulunamadı.|Lütfen daha sonra tekrar dene.")

# Social login prompt.
T[159] = dict(
    en="You need to log in|to use this feature.", ko="이 기능은 로그인 후에|이용할 수 있어요.",
    ja="この機能を使うには|ログインが必要です。", fr="Connectez-vous pour|utiliser cette fonction.",
    ru="Чтобы пользоваться этим,|нужно войти.", pt="Entre na sua conta|para usar este recurso.",
    de="Für diese Funktion|musst du angemeldet sein.", es="Inicia sesión para|usar esta función.",
    th="ต้องเข้าสู่ระบบ|เพื่อใช้ฟีเจอร์นี้", it="Devi accedere|per usare questa funzione.",
    id="Kamu perlu masuk|untuk memakai fitur ini.", vi="Bạn cần đăng nhập|để dùng tính năng này.",
    zs="需要登录|才能使用此功能。", zt="需要登入|才能使用此功能。",
    hi="इस सुविधा के लिए|लॉग इन ज़रूरी है।", tr="Bu özelliği kullanmak için|giriş yapmalısın.")
T[160] = dict(
    en="Go to the title screen|to log in?", ko="타이틀 화면으로 가서|로그인할까요?",
    ja="タイトル画面に戻って|ログインしますか？", fr="Aller à l'écran titre|pour vous connecter ?",
    ru="Перейти на главный экран|для входа?", pt="Ir para a tela inicial|para entrar?",
    de="Zum Titelbildschirm|wechseln und anmelden?", es="¿Ir a la pantalla de inicio|para entrar?",
    th="ไปที่หน้าจอหลัก|เพื่อเข้าสู่ระบบไหม?", it="Andare alla schermata iniziale|per accedere?",
    id="Ke layar judul|untuk masuk?", vi="Về màn hình chính|để đăng nhập?",
    zs="要返回标题画面|进行登录吗？", zt="要返回標題畫面|進行登入嗎？",
    hi="लॉग इन के लिए|मुख्य स्क्रीन पर जाएँ?", tr="Giriş yapmak için|başlık ekranına gidilsin mi?")

T[161] = dict(  # title social button while signed in
    en="Log out", ko="로그아웃", ja="ログアウト", fr="Déconnexion", ru="Выйти",
    pt="Sair", de="Abmelden", es="Salir", th="ออกจากระบบ", it="Esci",
    id="Keluar", vi="Đăng xuất", zs="退出登录", zt="登出", hi="लॉग आउट", tr="Çıkış yap")
T[162] = dict(  # coupon code field placeholder
    en="Enter code", ko="쿠폰 번호 입력", ja="コードを入力", fr="Saisir le code", ru="Введите код",
    pt="Digite o código", de="Code eingeben", es="Introduce el código", th="ใส่รหัส", it="Inserisci codice",
    id="Masukkan kode", vi="Nhập mã", zs="输入兑换码", zt="輸入兌換碼", hi="कोड डालें", tr="Kodu gir")
T[163] = dict(  # not used by the game
    en="Please try again later.", ko="잠시 후 다시 시도해 주세요.", ja="しばらくしてから再度お試しください。",
    fr="Veuillez réessayer plus tard.", ru="Попробуйте позже.", pt="Tente novamente mais tarde.",
    de="Bitte versuche es später erneut.", es="Inténtalo de nuevo más tarde.", th="โปรดลองใหม่อีกครั้งภายหลัง",
    it="Riprova più tardi.", id="Silakan coba lagi nanti.", vi="Vui lòng thử lại sau.",
    zs="请稍后再试。", zt="請稍後再試。", hi="कृपया बाद में फिर कोशिश करें।", tr="Lütfen daha sonra tekrar dene.")
