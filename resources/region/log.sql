-- The region database shipped with the program (Documents/log.sqlite is copied
-- from it on first use). Codes and names are those of the stand-in server's
-- area replies: the branch's province, its cities and their areas.

create table Pro_Log(Pro_code text(1000),Pro_str text(1000));
create table City_Log(city_code text(1000),province_code text(1000),city_str text(1000));
create table Area_Log(Area_code text(1000),city_code text(1000),Area_str text(1000));

insert into Pro_Log(Pro_code,Pro_str) values('350000','福建省');

insert into City_Log(city_code,province_code,city_str) values('350100','350000','福州市');
insert into City_Log(city_code,province_code,city_str) values('350200','350000','厦门市');
insert into City_Log(city_code,province_code,city_str) values('350300','350000','莆田市');
insert into City_Log(city_code,province_code,city_str) values('350500','350000','泉州市');

-- 福州市
insert into Area_Log(Area_code,city_code,Area_str) values('350102','350100','鼓楼区');
insert into Area_Log(Area_code,city_code,Area_str) values('350103','350100','台江区');
insert into Area_Log(Area_code,city_code,Area_str) values('350104','350100','仓山区');
insert into Area_Log(Area_code,city_code,Area_str) values('350105','350100','马尾区');
insert into Area_Log(Area_code,city_code,Area_str) values('350111','350100','晋安区');
insert into Area_Log(Area_code,city_code,Area_str) values('350112','350100','长乐区');
insert into Area_Log(Area_code,city_code,Area_str) values('350121','350100','闽侯县');
insert into Area_Log(Area_code,city_code,Area_str) values('350122','350100','连江县');
insert into Area_Log(Area_code,city_code,Area_str) values('350123','350100','罗源县');
insert into Area_Log(Area_code,city_code,Area_str) values('350124','350100','闽清县');
insert into Area_Log(Area_code,city_code,Area_str) values('350125','350100','永泰县');
insert into Area_Log(Area_code,city_code,Area_str) values('350128','350100','平潭县');
insert into Area_Log(Area_code,city_code,Area_str) values('350181','350100','福清市');

-- 厦门市
insert into Area_Log(Area_code,city_code,Area_str) values('350203','350200','思明区');
insert into Area_Log(Area_code,city_code,Area_str) values('350205','350200','海沧区');
insert into Area_Log(Area_code,city_code,Area_str) values('350206','350200','湖里区');
insert into Area_Log(Area_code,city_code,Area_str) values('350211','350200','集美区');
insert into Area_Log(Area_code,city_code,Area_str) values('350212','350200','同安区');
insert into Area_Log(Area_code,city_code,Area_str) values('350213','350200','翔安区');

-- 莆田市
insert into Area_Log(Area_code,city_code,Area_str) values('350302','350300','城厢区');
insert into Area_Log(Area_code,city_code,Area_str) values('350303','350300','涵江区');
insert into Area_Log(Area_code,city_code,Area_str) values('350304','350300','荔城区');
insert into Area_Log(Area_code,city_code,Area_str) values('350305','350300','秀屿区');
insert into Area_Log(Area_code,city_code,Area_str) values('350322','350300','仙游县');

-- 泉州市
insert into Area_Log(Area_code,city_code,Area_str) values('350502','350500','鲤城区');
insert into Area_Log(Area_code,city_code,Area_str) values('350503','350500','丰泽区');
insert into Area_Log(Area_code,city_code,Area_str) values('350504','350500','洛江区');
insert into Area_Log(Area_code,city_code,Area_str) values('350505','350500','泉港区');
insert into Area_Log(Area_code,city_code,Area_str) values('350521','350500','惠安县');
insert into Area_Log(Area_code,city_code,Area_str) values('350524','350500','安溪县');
insert into Area_Log(Area_code,city_code,Area_str) values('350525','350500','永春县');
insert into Area_Log(Area_code,city_code,Area_str) values('350526','350500','德化县');
insert into Area_Log(Area_code,city_code,Area_str) values('350581','350500','石狮市');
insert into Area_Log(Area_code,city_code,Area_str) values('350582','350500','晋江市');
insert into Area_Log(Area_code,city_code,Area_str) values('350583','350500','南安市');
